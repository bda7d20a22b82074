#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/json/jtoken.h"

namespace xq::server {

// One answer on its way back to the connection that asked.
struct Answer {
  int id = 0;
  std::optional<std::string> error;
  JTokenPtr result;
  std::optional<int64_t> loginAs;  // a successful login: the connection now plays as this id
};

// Where answers go: the connection, reached from any thread (it hops to its own).
class AnswerSink {
 public:
  virtual ~AnswerSink() = default;
  virtual void Deliver(Answer answer) = 0;
};

// The answer to one request, given once from any thread (later calls are ignored). A push
// has no sink: its handler may answer, and nothing is sent.
class Reply {
 public:
  Reply(std::shared_ptr<AnswerSink> sink, int id);

  void Result(JTokenPtr result) const;
  void Error(std::string text) const;
  // Succeeds and makes the connection the player's: an older connection of the player is
  // killed before the answer goes out.
  void LoggedIn(int64_t playerId, JTokenPtr result) const;

 private:
  void Give(Answer answer) const;

  struct State {
    std::shared_ptr<AnswerSink> sink;
    int id = 0;
    std::atomic<bool> given{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace xq::server
