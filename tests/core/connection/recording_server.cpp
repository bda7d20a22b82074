/*
 * Runs a game server inside the test process and wraps a few of its User handlers, so that each
 * call to them is noted before the real handler sees it. Construction and Restart share one path:
 * build the server, swap the handlers, then start it. The notes and the port live outside the
 * server object and so outlast a restart.
 */
#include "tests/core/connection/recording_server.h"

#include <utility>

namespace xq::testing {

RecordingServer::RecordingServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  Open();
}

RecordingServer::~RecordingServer() = default;

void RecordingServer::Open() {
  server::ServerOptions options;
  options.dataFolder = folder_;
  options.wsPort = port_;
  options.httpPort = 0;
  server_ = std::make_unique<server::GameServer>(options);
  for (const char* login : {"Online", "Login", "Reconnect"}) Record("User", login, true);
  Record("User", "MergeLocalItem", false);
  Record("User", "ClearRewardCoin", false);
  server_->Start();
  // Port 0 on the first start lets the system choose; keeping the result makes the next Open ask
  // for the same port.
  port_ = server_->WsPort();
}

void RecordingServer::Restart() {
  server_.reset();
  Open();
}

void RecordingServer::Record(const std::string& service, const std::string& method, bool login) {
  server::HandlerTable& table = server_->Services().Service(service);
  server::Handler inner = table.Find(method)->handler;
  server::Handler noted = [this, action = service + "." + method,
                           inner = std::move(inner)](const server::Call& call) {
    {
      const std::lock_guard lock(mutex_);
      const JObjectPtr params = call.params.Raw();
      requests_.push_back({action, params ? params->Copy()->AsObject() : nullptr});
    }
    // Called after the lock is released, so a slow handler doesn't hold up Requests().
    inner(call);
  };
  if (login) {
    table.AddLogin(method, std::move(noted));
  } else {
    table.Add(method, std::move(noted));
  }
}

std::vector<RecordingServer::Request> RecordingServer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> RecordingServer::Actions() const {
  std::vector<std::string> actions;
  for (const Request& request : Requests()) actions.push_back(request.action);
  return actions;
}

}  // namespace xq::testing
