#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "tests/support/ws/loopback_ws_server.h"

namespace xq::test {

// How the scripted server answers one action.
struct ScriptRule {
  JTokenPtr result;                    // "P" of the answer; none for an answer without "P"
  std::optional<std::string> error;    // "E" of the answer
  std::chrono::milliseconds delay{0};  // before the answer (and what follows it)
  bool noAnswer = false;
  // Sent after the answer, in order: {"A": action, "P": params} each.
  std::vector<std::pair<std::string, JObjectPtr>> pushes;
  std::optional<std::string> kill;  // a Kill frame with this reason, last
};

// A game-server stand-in for tests: a loopback WebSocket server that speaks the RPC frames,
// answers each request by the rule of its action (unscripted actions get an empty object as
// result), answers pings, and records every frame it receives with its arrival time.
//
// Script text:
//   {"lifetime": 30, "answerPings": true,
//    "rules": {"User.Login": {"result": {...}, "delay": 50,
//                             "pushes": [{"A": "Friend.OnRequest", "P": {...}}]},
//              "Desk.Join": {"error": "..."}, "Game.Slow": {"noAnswer": true},
//              "User.Bye": {"kill": "reason"}}}
// with "lifetime" in seconds and "delay" in milliseconds.
class ScriptedWsServer {
 public:
  using ConnectionId = LoopbackWsServer::ConnectionId;

  struct Options {
    std::uint16_t port = 0;
    std::optional<LoopbackWsServer::Tls> tls;
    std::chrono::milliseconds lifetime{30000};
    bool answerPings = true;
  };

  struct Record {
    int64_t atMs = 0;  // since the server started
    ConnectionId connection = 0;
    std::string text;
    JObjectPtr frame;  // null when the text is not a JSON object
  };

  explicit ScriptedWsServer(Options options);
  // Options and rules from script text; throws JsonException or std::invalid_argument.
  ScriptedWsServer(const std::string& script, Options options);
  ~ScriptedWsServer();

  std::uint16_t port() const { return server_->port(); }
  void SetRule(const std::string& action, ScriptRule rule);
  // Called with each received frame record on the server's thread (e.g. to print it).
  void SetObserver(std::function<void(const Record&)> observer);

  // To every open connection.
  void SendToAll(const std::string& text);
  void Push(const std::string& action, const JObjectPtr& params);
  void Kill(const std::string& reason);
  void DropAll() { server_->DropAll(); }
  void Stop() { server_->Stop(); }

  std::vector<Record> Received() const;
  // The received "Req" and "Push" frames, optionally of one action.
  std::vector<Record> Requests(const std::string& action = "") const;
  // Arrival times (ms since start) of every connection that opened.
  std::vector<int64_t> Connections() const;
  int OpenConnections() const;

  // Waits until `ready` (checked under the records' lock after each event) or `limit` passes.
  bool WaitUntil(const std::function<bool()>& ready,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

  // Reads the "rules" object of a script.
  static std::map<std::string, ScriptRule> ReadRules(const JObjectPtr& rules);

 private:
  ScriptedWsServer(const JObjectPtr& script, Options options);
  void OnOpen(ConnectionId id);
  void OnMessage(ConnectionId id, std::string text);
  void OnClose(ConnectionId id);
  void Answer(ConnectionId id, const JObjectPtr& request);
  void Perform(ConnectionId id, int requestId, const ScriptRule& rule);
  int64_t Elapsed() const;
  std::string PushText(const std::string& action, const JObjectPtr& params);

  Options options_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, ScriptRule> rules_;
  std::function<void(const Record&)> observer_;
  std::vector<Record> received_;
  std::vector<int64_t> connections_;
  int open_ = 0;
  int lastFrameId_ = 0;
  std::unique_ptr<LoopbackWsServer> server_;
};

}  // namespace xq::test
