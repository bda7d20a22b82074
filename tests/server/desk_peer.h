#pragma once

#include <deque>
#include <memory>
#include <string>

#include "framework/json/jtoken.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::test {

// One logged-in client; frames that arrive while it waits for something else are kept.
class Peer {
 public:
  Peer(const JObjectPtr& login, std::unique_ptr<WsTestClient> client) : client_(std::move(client)) {
    id = login["P"]["id"]->AsLong();
    token = login["P"]["token"]->AsString();
    loginResult = login["P"]->GetObject();
    for (JObjectPtr& frame : client_->TakeSkipped()) backlog_.push_back(std::move(frame));
  }

  JObjectPtr Call(const std::string& action, const std::string& params = "{}") {
    const JObjectPtr answer = client_->Call(action, JObject::Parse(params));
    for (JObjectPtr& frame : client_->TakeSkipped()) backlog_.push_back(std::move(frame));
    return answer;
  }

  // The next push or server request with that action, skipping (and keeping) others.
  JObjectPtr Next(const std::string& action) {
    for (auto it = backlog_.begin(); it != backlog_.end(); ++it) {
      if ((*it)["A"]->OptString("") == action) {
        JObjectPtr frame = *it;
        backlog_.erase(it);
        return frame;
      }
    }
    while (JObjectPtr frame = client_->ReceiveFrame()) {
      if (frame["A"]->OptString("") == action) return frame;
      backlog_.push_back(std::move(frame));
    }
    return nullptr;
  }

  // Whether a frame with that action has come, without waiting.
  bool Got(const std::string& action) const {
    for (const JObjectPtr& frame : backlog_)
      if (frame["A"]->OptString("") == action) return true;
    return false;
  }

  bool Send(const std::string& text) { return client_->Send(text); }
  void Drop() { client_.reset(); }

  int64_t id = 0;
  std::string token;
  JObjectPtr loginResult;

 private:
  std::unique_ptr<WsTestClient> client_;
  std::deque<JObjectPtr> backlog_;
};

}  // namespace xq::test
