#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/rpc/ws_client.h"
#include "runtime/core/log.h"
#include "tests/support/rpc/fake_web_socket.h"
#include "tests/support/rpc/virtual_clock.h"

namespace xq {

// A link on a fake socket and a virtual clock, with its log captured. Frames are 100 ms so
// that the link's times land on frame boundaries.
class WsClientTest : public ::testing::Test {
 public:
  static constexpr int64_t kFrameMs = 100;
  static constexpr int64_t kStartMs = 500;

  WsClientTest() : clock(kStartMs), link(factory, clock.Source()) {
    previousSink_ = rt::Log::SetSink(log);
    link.URL = "ws://127.0.0.1:9000/game";
    link.AutoReconnect = true;
    link.AutoPing = true;
    link.OnConnected = [this] { events.push_back("connected"); };
    link.OnClosed = [this] { events.push_back("closed"); };
    link.OnServerKill = [this](const std::string& reason) { events.push_back("kill " + reason); };
  }
  ~WsClientTest() override { rt::Log::SetSink(previousSink_); }

  // Connects and opens the socket; the link has run its open step on return.
  test::FakeWebSocket& OpenLink() {
    link.Connect();
    factory.last().Open();
    link.Update();
    return factory.last();
  }

  // One frame: the clock moves, the socket's pending pings are answered when `answerPings`,
  // and the link updates.
  void Frame(int64_t ms = kFrameMs) {
    clock.Advance(ms);
    link.Update();
    if (answerPings) AnswerPings();
  }

  void RunFor(int64_t ms) {
    const int64_t end = clock.now() + ms;
    while (clock.now() < end) Frame(std::min(kFrameMs, end - clock.now()));
  }

  // Delivers a server frame and runs it.
  void Deliver(const std::string& text) {
    factory.last().Receive(text);
    link.Update();
  }

  void Answer(int id, const std::string& result = "{}") {
    Deliver(R"({"T":"Resp","ID":)" + std::to_string(id) + R"(,"P":)" + result + "}");
  }

  // The actions of the requests and pushes the current socket sent, in order.
  std::vector<std::string> SentActions() {
    std::vector<std::string> actions;
    for (const JObjectPtr& frame : factory.last().SentRequests())
      actions.push_back(frame["A"]->OptString());
    return actions;
  }

  OnRPCResp Into(std::vector<RPCResp>& answers) {
    return [&answers](const RPCResp& resp) { answers.push_back(resp); };
  }

  bool Logged(const std::string& text, rt::LogLevel level = rt::LogLevel::Any) {
    return log->Has(text, level);
  }

  test::VirtualClock clock;
  test::FakeWebSocketFactory factory;
  WsClient link;
  std::shared_ptr<rt::CaptureSink> log = std::make_shared<rt::CaptureSink>();
  std::vector<std::string> events;
  bool answerPings = false;

 private:
  void AnswerPings() {
    if (factory.count() == 0) return;
    test::FakeWebSocket& socket = factory.last();
    if (&socket != pingSocket_) pingsSeen_ = 0;
    pingSocket_ = &socket;
    const std::vector<JObjectPtr> frames = socket.SentFrames();
    for (size_t i = pingsSeen_; i < frames.size(); ++i) {
      if (frames[i] && frames[i]["T"]->OptString() == "Ping")
        socket.Receive(R"({"T":"Pong","P":)" + frames[i]["P"]->OptString() + "}");
    }
    pingsSeen_ = frames.size();
  }

  const test::FakeWebSocket* pingSocket_ = nullptr;
  size_t pingsSeen_ = 0;
  std::shared_ptr<rt::LogSink> previousSink_;
};

}  // namespace xq
