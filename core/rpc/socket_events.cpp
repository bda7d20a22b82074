/*
 * A mutex-guarded first-in, first-out queue; Pop returns nullopt when it is empty instead of
 * waiting for an event.
 */
#include "core/rpc/socket_events.h"

namespace xq {

void SocketEventQueue::Push(SocketEvent event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::optional<SocketEvent> SocketEventQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return std::nullopt;
  SocketEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

}  // namespace xq
