#pragma once
// The program's own game server: when the client would talk to the packaged loopback address
// and nothing there accepts a connection, the program serves it itself, with its store in the
// data folder, on the packaged ports or, when those are taken, on ports the system chooses.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/game_server.h"

namespace xq {

// "scheme://host:port/..." split into its parts; nothing for an address without a port.
struct UrlParts {
  std::string scheme, host;
  int port = 0;
  std::string rest;  // the path and what follows, "" or starting with "/"
};
std::optional<UrlParts> SplitUrl(const std::string& url);

// True when something at host:port accepts a TCP connection within the limit.
bool AcceptsConnection(const std::string& host, int port, int limitMs);

struct EmbeddedServer {
  std::unique_ptr<server::GameServer> server;
  std::string wsUrl, httpUrl;  // where it listens
};

// A running server, or nothing when the address is not this machine's or something already
// answers there. Throws std::runtime_error when the server cannot start (a store in use).
std::optional<EmbeddedServer> StartEmbeddedServer(const std::string& wsUrl,
                                                  const std::string& httpUrl,
                                                  const std::filesystem::path& folder);

}  // namespace xq
