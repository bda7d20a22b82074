/*
 * Answers HTTP requests from per-path queues of prepared replies. The test thread fills the queues
 * and waits on a counter, while Answer runs on the HTTP server's thread; mutex_ guards what they
 * share. The HTTP server records a request before it calls Answer, so a request counted by
 * WaitForRequests is already in Requests, though its reply may not have been sent.
 */
#include "tests/support/gamecenter/gamecenter_test_server.h"

namespace xq::test {

using Delivery = LoopbackHttpServer::Response::Delivery;

GameCenterReply GameCenterReply::Json(std::string body) {
  GameCenterReply reply;
  reply.response.body = std::move(body);
  reply.response.contentType = "application/json";
  return reply;
}

GameCenterReply GameCenterReply::ServiceError(std::string message) {
  std::string escaped;
  for (const char c : message) {
    // Quotes and backslashes get a backslash in front, so a"b is sent as a\"b and the body stays
    // valid JSON.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return Json("{\"E\":\"" + escaped + "\"}");
}

GameCenterReply GameCenterReply::NotJson() {
  GameCenterReply reply;
  reply.response.body = "<html>502 Bad Gateway</html>";
  reply.response.contentType = "text/html";
  return reply;
}

GameCenterReply GameCenterReply::Redirect(int status, std::string location) {
  GameCenterReply reply;
  reply.response.status = status;
  reply.response.headers = {{"Location", std::move(location)}};
  return reply;
}

GameCenterReply GameCenterReply::Drop() {
  GameCenterReply reply;
  reply.response.delivery = Delivery::Drop;
  return reply;
}

GameCenterReply GameCenterReply::Hang() {
  GameCenterReply reply;
  reply.response.delivery = Delivery::Hang;
  return reply;
}

GameCenterTestServer::GameCenterTestServer()
    : http_([this](const Request& request) { return Answer(request); }) {}

void GameCenterTestServer::Script(const std::string& path, std::vector<GameCenterReply> replies) {
  std::lock_guard lock(mutex_);
  // Replaces what was left of an earlier script for this path.
  scripts_[path] = std::deque<GameCenterReply>(replies.begin(), replies.end());
}

bool GameCenterTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, limit, [&] { return answered_ >= count; });
}

LoopbackHttpServer::Response GameCenterTestServer::Answer(const Request& request) {
  LoopbackHttpServer::Response response = GameCenterReply::Json("{\"P\":{}}").response;
  {
    std::lock_guard lock(mutex_);
    // Without a query, find gives npos and substr keeps the whole target; "/a?x=1" is looked up as
    // "/a".
    auto it = scripts_.find(request.target.substr(0, request.target.find('?')));
    if (it != scripts_.end() && !it->second.empty()) {
      response = it->second.front().response;
      // The last reply stays in the queue, which is what makes it repeat.
      if (it->second.size() > 1) it->second.pop_front();
    }
    ++answered_;
  }
  arrived_.notify_all();
  return response;
}

}  // namespace xq::test
