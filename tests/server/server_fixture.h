#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/json/jtoken.h"
#include "runtime/core/log.h"
#include "server/game_server.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::test {

// A game server on ports chosen by the system, data in a temporary folder, its log captured.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { previousSink_ = rt::Log::SetSink(log_); }
  void TearDown() override {
    server_.reset();
    rt::Log::SetSink(previousSink_);
  }

  // Makes the server; `prepare` may add handlers or routes before it starts.
  server::GameServer& StartServer(
      const server::ServerSettings& settings = {},
      const std::function<void(server::GameServer&)>& prepare = nullptr) {
    server::ServerOptions options;
    options.dataFolder = folder_.path();
    options.wsPort = 0;
    options.httpPort = 0;
    options.settings = settings;
    options.monotonicMs = monotonicMs_;
    options.wallClock = wallClock_;
    server_ = std::make_unique<server::GameServer>(options);
    if (prepare) prepare(*server_);
    server_->Start();
    return *server_;
  }

  std::unique_ptr<WsTestClient> Connect() {
    return std::make_unique<WsTestClient>(server_->WsPort());
  }

  static JObjectPtr Object(const std::string& json) { return JObject::Parse(json); }

  // "User.Online" for the device; the answer frame.
  static JObjectPtr Online(WsTestClient& client, const std::string& udid) {
    const JObjectPtr params = JObject::New();
    params->Add("pkgType", "desktop");
    params->Add("udid", udid);
    params->Add("tv", false);
    params->Add("timezone", 8);
    params->Add("isNew", true);
    return client.Call("User.Online", params);
  }

  // One logged-in connection.
  struct Session {
    std::unique_ptr<WsTestClient> client;
    int64_t id = 0;
    JTokenPtr login;  // the login reply's result
  };

  Session Login(const std::string& device) {
    Session session;
    session.client = Connect();
    const JObjectPtr answer = Online(*session.client, device);
    EXPECT_TRUE(answer && answer["E"]->IsNone()) << device << ": " << ErrorOf(answer);
    if (!answer) return session;
    session.login = answer["P"];
    session.id = session.login["id"]->OptLong(0);
    return session;
  }

  static JObjectPtr Call(WsTestClient& client, const std::string& action,
                         const std::string& params = "{}") {
    return client.Call(action, JObject::Parse(params));
  }

  static std::string ErrorOf(const JObjectPtr& answer) {
    return answer ? answer["E"]->OptString() : "<no answer>";
  }

  static JObjectPtr Reconnect(WsTestClient& client, int64_t id, const std::string& token) {
    const JObjectPtr params = JObject::New();
    params->Add("id", id);
    params->Add("token", token);
    return client.Call("User.Reconnect", params);
  }

  TempFolder folder_;
  std::function<int64_t()> monotonicMs_;  // the desks' clock; empty: the steady clock
  std::function<int64_t()> wallClock_;    // Unix seconds of the dates; empty: the system's
  std::shared_ptr<rt::CaptureSink> log_ = std::make_shared<rt::CaptureSink>();
  std::shared_ptr<rt::LogSink> previousSink_;
  std::unique_ptr<server::GameServer> server_;
};

}  // namespace xq::test
