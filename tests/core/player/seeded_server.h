#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "server/game_server.h"

namespace xq::testing {

// The stand-in game server in this process on an OS-chosen port, with its store in a folder
// that the test seeds between runs of the client. The requests of the noted actions are kept
// (on the server's network thread) before they are handled.
class SeededServer {
 public:
  struct Held {
    int item = 0;
    int64_t amount = 0;
    int state = 0;
  };
  struct Request {
    std::string action;
    JObjectPtr params;
  };
  // Runs on the made server before it starts: handlers may be replaced (and are then noted).
  using Prepare = std::function<void(server::GameServer&)>;

  SeededServer(std::filesystem::path folder, std::vector<std::string> noted,
               Prepare prepare = nullptr, server::ServerSettings settings = {});
  ~SeededServer();

  // Stops the server (dropping every connection), sets the items in the store and starts it
  // again on the same port.
  void Seed(int64_t player, const std::vector<Held>& items);
  // The item's amount in the store, read with the server stopped (0 without a row).
  int64_t Stored(int64_t player, int item);

  uint16_t port() const { return port_; }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
  std::vector<Request> Requests(const std::string& action) const;

 private:
  void Open();
  void Note(const std::string& action);

  std::filesystem::path folder_;
  std::vector<std::string> noted_;
  Prepare prepare_;
  server::ServerSettings settings_;
  uint16_t port_ = 0;
  std::unique_ptr<server::GameServer> server_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace xq::testing
