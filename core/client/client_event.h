#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace xq {

class ClientEvent;

using EventArgs = std::vector<std::any>;
using EventListener = std::function<void(const ClientEvent& evt, const EventArgs& args)>;

// Names one registration, so that it can be removed again (functions cannot be compared).
// Zero never names a registration.
using ListenerHandle = uint64_t;

// An event that modules and screens raise and listen to, held as a static member of the class
// that raises it. Every operation does nothing while no client object exists, so a listener
// registered then is never called and a trigger then reaches nobody.
class ClientEvent {
 public:
  // Events are numbered 1, 2, 3, ... in the order they are made.
  ClientEvent();
  ClientEvent(const ClientEvent&) = delete;
  ClientEvent& operator=(const ClientEvent&) = delete;

  int ID() const { return id_; }

  // Appends the listener to the chain; the same function registered twice is called twice.
  ListenerHandle Register(EventListener listener) const;
  void Remove(ListenerHandle handle) const;
  void RemoveAll() const;
  void Trigger(const EventArgs& args = {}) const;

 private:
  static inline int EvtID = 0;
  int id_;
};

// Every listener chain, keyed by event number. It lives for the whole process; the client
// empties it when the client object goes away, so no listener of a destroyed module is called.
class Events {
 public:
  static Events& Ins();

  ListenerHandle Register(const ClientEvent& evt, EventListener listener);
  // Removing an absent registration changes nothing; the event keeps its (maybe empty) chain.
  void Remove(const ClientEvent& evt, ListenerHandle handle);
  void RemoveAll(const ClientEvent& evt);
  // Calls the chain as it stands now, in registration order: listeners added or removed
  // meanwhile count from the next trigger. A listener that throws ends this trigger; the
  // exception is logged and not passed on.
  void Trigger(const ClientEvent& evt, const EventArgs& args);
  // Empties the table; a trigger under way stops there, since the listeners it has yet to
  // call belong to a client that is gone.
  void RemoveAll();

 private:
  struct Entry {
    ListenerHandle handle;
    EventListener listener;
  };

  Events() = default;

  std::unordered_map<int, std::vector<Entry>> evtMap_;
  ListenerHandle lastHandle_ = 0;
  uint64_t clearings_ = 0;
};

}  // namespace xq
