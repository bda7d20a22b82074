#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/http/loopback_http_server.h"

namespace xq::test {

// One scripted answer of the game-center test server.
struct GameCenterReply {
  static GameCenterReply Json(std::string body);                      // a JSON body
  static GameCenterReply ServiceError(std::string message);           // {"E": message}
  static GameCenterReply NotJson();                                   // a body that is not JSON
  static GameCenterReply Redirect(int status, std::string location);  // a 3xx to `location`
  static GameCenterReply Drop();  // the connection is closed without an answer
  static GameCenterReply Hang();  // the connection is held open and never answered

  LoopbackHttpServer::Response response;
};

// The game-center API on 127.0.0.1: compressed bodies are taken as they come
// ("Content-Encoding: deflate" is not decoded), each path is answered from its script and every
// request is recorded.
class GameCenterTestServer {
 public:
  using Request = LoopbackHttpServer::Request;

  GameCenterTestServer();

  uint16_t Port() const { return http_.Port(); }
  std::string BaseUrl() const { return http_.Url(""); }

  // Answers for one path (without query), used in order; the last one repeats. A path with no
  // script is answered {"P":{}}.
  void Script(const std::string& path, std::vector<GameCenterReply> replies);

  std::vector<Request> Requests() const { return http_.Received(); }
  // Waits until at least `count` requests have arrived; false when `limit` passes first.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit);

 private:
  LoopbackHttpServer::Response Answer(const Request& request);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::size_t answered_ = 0;
  std::map<std::string, std::deque<GameCenterReply>> scripts_;
  LoopbackHttpServer http_;  // last: its thread stops before the script goes away
};

}  // namespace xq::test
