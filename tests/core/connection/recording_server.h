#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "server/game_server.h"

namespace xq::testing {

// The stand-in game server in this process on OS-chosen ports, noting the requests of a few
// actions (on its network thread) before they are handled. It can be stopped and started
// again on the same port and folder, which drops every connection.
class RecordingServer {
 public:
  struct Request {
    std::string action;
    JObjectPtr params;
  };

  explicit RecordingServer(std::filesystem::path folder);
  ~RecordingServer();

  void Restart();
  uint16_t port() const { return port_; }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_); }
  server::GameServer& server() { return *server_; }

  std::vector<Request> Requests() const;
  // The noted actions, in order.
  std::vector<std::string> Actions() const;

 private:
  void Open();
  void Record(const std::string& service, const std::string& method, bool login);

  std::filesystem::path folder_;
  uint16_t port_ = 0;
  std::unique_ptr<server::GameServer> server_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace xq::testing
