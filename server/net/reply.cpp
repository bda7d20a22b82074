/*
 * Each way of answering builds an Answer and goes through Give, where a flag shared by all copies
 * of the Reply lets only the first one reach the sink.
 */
#include "server/net/reply.h"

namespace xq::server {

Reply::Reply(std::shared_ptr<AnswerSink> sink, int id) : state_(std::make_shared<State>()) {
  state_->sink = std::move(sink);
  state_->id = id;
}

void Reply::Result(JTokenPtr result) const {
  Give({state_->id, std::nullopt, std::move(result), std::nullopt});
}

void Reply::Error(std::string text) const {
  Give({state_->id, std::move(text), nullptr, std::nullopt});
}

void Reply::LoggedIn(int64_t playerId, JTokenPtr result) const {
  Give({state_->id, std::nullopt, std::move(result), playerId});
}

void Reply::Give(Answer answer) const {
  // exchange returns the old value, so of two threads arriving together just one goes on.
  if (state_->given.exchange(true)) return;
  if (state_->sink) state_->sink->Deliver(std::move(answer));
}

}  // namespace xq::server
