#pragma once
// The client with its real modules over the desktop host, a scripted game server and a
// scripted HTTP server standing in for the account pass and the anti-addiction service.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/connection/network_module.h"
#include "framework/json/jtoken.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace xq {

class KVPassUI;

namespace testing {

using HttpResponse = test::LoopbackHttpServer::Response;

inline constexpr const char* kAppID = "test-app";
inline constexpr const char* kBizId = "9876543210";
inline constexpr const char* kSavePrefix = "oldsaveword";

HttpResponse Json(const std::string& body);
HttpResponse Dropped();
test::ScriptRule Answer(const std::string& resultJson);
test::ScriptRule Refusal(const std::string& error);

// Counts the client's returns to the start screen while it lives, the other network hooks
// kept as they were.
class BackToStartCount {
 public:
  BackToStartCount();
  ~BackToStartCount();
  BackToStartCount(const BackToStartCount&) = delete;
  BackToStartCount& operator=(const BackToStartCount&) = delete;

  int count = 0;

 private:
  NetworkModule::Hooks saved_;
};

class AccountWorld {
 public:
  struct Run {
    bool kavo = true;
    bool tv = false;
    bool bindCard = true;
    bool autoLogin = false;
    // The game server; the scripted one when empty.
    std::string serverUrl = "";
  };

  AccountWorld();
  ~AccountWorld();

  // A new run of the client on the same data folder (the previous run ends first).
  ConnectionClient& Start(Run run);
  ConnectionClient& Start() { return Start(Run{}); }
  void Stop();
  ConnectionClient& c() { return *client_; }

  // The answer to one path of the HTTP services (unrouted paths answer 404).
  void Route(const std::string& path, HttpResponse response);
  // The forms posted to `path`, in order; GETs give empty forms.
  std::vector<std::map<std::string, std::string>> Forms(const std::string& path) const;
  std::vector<std::string> Paths() const;

  // The toast tip on show, none when none is.
  std::optional<std::string> Tip() const;
  // Hides the tip on show, so that the next one is told apart from it.
  void ClearTip();
  // The shown account-pass panel, null when none is.
  KVPassUI* Panel();
  // The text of the alert or confirm dialog on show; none when none is.
  std::optional<std::string> Dialog();
  // Closes the top group of the main stack.
  void Back();
  bool StepUntil(const std::function<bool()>& ready, double limitSeconds = 10);
  // Steps until `count` requests of `path` have arrived.
  bool WaitForRequests(const std::string& path, size_t count = 1);
  // Logged in to the game server: the client heard EvtConnect `count` times.
  bool LoggedIn(int count = 1);
  std::vector<JObjectPtr> GameRequests(const std::string& action) const;

  test::ScriptedWsServer game;

 private:
  HttpResponse Answer(const test::LoopbackHttpServer::Request& request);

  test::TempFolder data_{"xq-account"};
  mutable std::mutex mutex_;
  std::map<std::string, HttpResponse> routes_;
  test::LoopbackHttpServer http_;
  std::unique_ptr<ConnectionClient> client_;
};

}  // namespace testing
}  // namespace xq
