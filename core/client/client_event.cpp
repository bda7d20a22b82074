/*
 * Delivers events to listener chains kept in one process-wide table. A ClientEvent holds just its
 * number and forwards to Events while a client exists; Events finds the chain by that number and
 * calls a copy of it.
 */
#include "core/client/client_event.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/client/client.h"
#include "runtime/core/log.h"

namespace xq {

// EvtID is constant-initialized to 0, so events that are static members can be constructed in any
// order and still get distinct numbers.
ClientEvent::ClientEvent() : id_(++EvtID) {}

ListenerHandle ClientEvent::Register(EventListener listener) const {
  if (Client::Ins() == nullptr) return 0;
  return Events::Ins().Register(*this, std::move(listener));
}

void ClientEvent::Remove(ListenerHandle handle) const {
  if (Client::Ins() != nullptr) Events::Ins().Remove(*this, handle);
}

void ClientEvent::RemoveAll() const {
  if (Client::Ins() != nullptr) Events::Ins().RemoveAll(*this);
}

void ClientEvent::Trigger(const EventArgs& args) const {
  if (Client::Ins() != nullptr) Events::Ins().Trigger(*this, args);
}

Events& Events::Ins() {
  static Events events;
  return events;
}

ListenerHandle Events::Register(const ClientEvent& evt, EventListener listener) {
  // Incremented before use, so the first handle is 1 and 0 stays free to mean no registration.
  evtMap_[evt.ID()].push_back({++lastHandle_, std::move(listener)});
  return lastHandle_;
}

void Events::Remove(const ClientEvent& evt, ListenerHandle handle) {
  auto it = evtMap_.find(evt.ID());
  if (it == evtMap_.end()) return;
  auto& chain = it->second;
  chain.erase(std::remove_if(chain.begin(), chain.end(),
                             [handle](const Entry& e) { return e.handle == handle; }),
              chain.end());
}

void Events::RemoveAll(const ClientEvent& evt) {
  evtMap_.erase(evt.ID());
}

void Events::Trigger(const ClientEvent& evt, const EventArgs& args) {
  auto it = evtMap_.find(evt.ID());
  if (it == evtMap_.end() || it->second.empty()) return;
  // A listener may register or remove while it runs, which would invalidate iteration over the
  // stored vector.
  const std::vector<Entry> chain = it->second;
  const uint64_t clearings = clearings_;
  for (const Entry& entry : chain) {
    // Compares a counter instead of testing for an empty table, since a listener could clear the
    // table and then register again.
    if (clearings_ != clearings) return;
    try {
      entry.listener(evt, args);
    } catch (const std::exception& e) {
      rt::Log::Error("ClientEvent " + std::to_string(evt.ID()) + ": a listener threw: " + e.what());
      return;
    } catch (...) {
      rt::Log::Error("ClientEvent " + std::to_string(evt.ID()) + ": a listener threw");
      return;
    }
  }
}

void Events::RemoveAll() {
  evtMap_.clear();
  ++clearings_;
}

}  // namespace xq
