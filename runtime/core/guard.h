#pragma once
// Exception boundaries. Every place where the runtime calls into game code (hooks, updates,
// timed calls, posted actions, event handlers) runs it through Guarded: an exception is
// logged once as an error naming where it happened, and the frame goes on.

#include <string>
#include <string_view>
#include <utility>

namespace rt {

class Component;

// Logs the exception being handled (call only inside a catch block) as
// "exception in <context>: <what>".
void LogCurrentException(std::string_view context);

// "<hook> of <Type> on <object path>"; computed only when something was thrown.
std::string HookContext(std::string_view hook, const Component& component);

template <class F>
void Guarded(std::string_view context, F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    LogCurrentException(context);
  }
}

template <class F>
void GuardedHook(std::string_view hook, const Component& component, F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    try {
      LogCurrentException(HookContext(hook, component));
    } catch (...) {
      LogCurrentException(hook);
    }
  }
}

}  // namespace rt
