#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/json/jtoken.h"

namespace rt {
class Script;
}

namespace xq {

// Receives the host's answer parsed as an object: none (null) when the text is not one.
using NativeCallback = std::function<void(const JObjectPtr& content)>;
// Names one listener registration, so that it can be removed again. Zero names none.
using NativeListenerHandle = uint64_t;

// The callbacks waiting for the host's answers and the listeners of host events. Main thread
// only: the callback proxy hands everything over through the main-thread queue.
class NativeDelegate {
 public:
  // Callbacks run through routines on `runner` (the client object), and die with it.
  explicit NativeDelegate(rt::Script& runner) : runner_(runner) {}

  // -1 for no callback; otherwise the next id. Ids are counted for the whole process, so an
  // answer meant for a client that is gone can never reach a callback of its successor.
  int32_t WrapCallback(NativeCallback cb);
  // Takes the callback of `id` (an id not held, -1 included, is ignored) and runs it one
  // frame later with the content parsed leniently.
  void OnCallback(int32_t id, const std::string& content);
  // Calls every listener of `evt` at once, in registration order, each its own exception
  // boundary; an event without listeners is dropped.
  void OnEvent(const std::string& evt, const std::string& content);

  NativeListenerHandle RegisterEvent(std::string evt, NativeCallback cb);
  void RemoveEvent(const std::string& evt, NativeListenerHandle handle);

 private:
  rt::Script& runner_;
  std::unordered_map<std::string, std::vector<std::pair<NativeListenerHandle, NativeCallback>>>
      evtList_;
  std::unordered_map<int32_t, NativeCallback> cbList_;
  NativeListenerHandle lastHandle_ = 0;
  static inline int32_t cbID = 0;
};

}  // namespace xq
