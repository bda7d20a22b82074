#pragma once
// Event<A...>: a list of callbacks with two kinds of entries. Persistent calls come from data
// (a target component and the name of one of its registered methods, with an optional fixed
// argument) and are copied with their object; listeners are added in code and are not.
// Invoke runs the persistent calls, then the listeners, each an exception boundary.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/guard.h"
#include "runtime/core/methods.h"
#include "runtime/core/ref.h"

namespace rt {

struct PersistentCall {
  Ref<Component> target;
  std::string method;
  MethodArg arg;  // none: the event's own argument when the method takes one of that type
};

using PersistentCalls = std::vector<PersistentCall>;

// Runs one persistent call with the event's argument (none for events without one).
void RunPersistentCall(const PersistentCall& call, const MethodArg& eventArg);

template <class... A>
class Event {
 public:
  using Listener = std::function<void(A...)>;
  using ListenerId = uint64_t;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  PersistentCalls& persistentCalls() { return persistent_; }
  const PersistentCalls& persistentCalls() const { return persistent_; }

  void Invoke(A... args) {
    // Copies: a callback may change the lists it is being called from.
    const PersistentCalls persistent = persistent_;
    const MethodArg eventArg = ToMethodArg(args...);
    for (const PersistentCall& call : persistent) RunPersistentCall(call, eventArg);
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
      Guarded("event listener", [&] { listener(args...); });
  }

 private:
  static MethodArg ToMethodArg() { return {}; }
  static MethodArg ToMethodArg(bool on, const std::string& text) { return FlagAndText{on, text}; }
  // Other argument lists reach only methods without arguments.
  template <class First, class Second, class... More>
  static MethodArg ToMethodArg(const First&, const Second&, const More&...) {
    return {};
  }
  template <class T>
  static MethodArg ToMethodArg(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>) {
      return value;
    } else if constexpr (std::is_convertible_v<T, std::string>) {
      return std::string(value);
    } else {
      return {};
    }
  }

  PersistentCalls persistent_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace rt
