/*
 * Matches host answers to waiting callbacks by id and host events to listeners by name. An answer
 * is used once and runs a frame later; an event reaches its listeners immediately.
 */
#include "core/native/native_delegate.h"

#include "runtime/core/guard.h"
#include "runtime/core/script.h"

namespace xq {
namespace {

// Both parameters are taken by value so that the coroutine keeps them alive across the wait.
rt::Routine RunNextFrame(NativeCallback cb, std::string content) {
  co_await rt::NextFrame();
  const JObjectPtr answer = JObject::OptParse(content, nullptr);
  rt::Guarded("native callback", [&] { cb(answer); });
}

}  // namespace

int32_t NativeDelegate::WrapCallback(NativeCallback cb) {
  if (!cb) return -1;
  const int32_t id = ++cbID;
  cbList_.emplace(id, std::move(cb));
  return id;
}

void NativeDelegate::OnCallback(int32_t id, const std::string& content) {
  const auto it = cbList_.find(id);
  if (it == cbList_.end()) return;
  // The callback leaves the map before it runs, so a second answer with the same id finds nothing.
  NativeCallback cb = std::move(it->second);
  cbList_.erase(it);
  runner_.StartRoutine(RunNextFrame(std::move(cb), content));
}

void NativeDelegate::OnEvent(const std::string& evt, const std::string& content) {
  const auto it = evtList_.find(evt);
  if (it == evtList_.end() || it->second.empty()) return;
  // Listeners added or removed by a listener count from the next event.
  const auto chain = it->second;
  // The text is parsed once, so all listeners receive the same object.
  const JObjectPtr parsed = JObject::OptParse(content, nullptr);
  for (const auto& [handle, listener] : chain) {
    rt::Guarded("native event " + evt, [&] { listener(parsed); });
  }
}

NativeListenerHandle NativeDelegate::RegisterEvent(std::string evt, NativeCallback cb) {
  // Counting starts at 1, which keeps zero free.
  const NativeListenerHandle handle = ++lastHandle_;
  evtList_[std::move(evt)].emplace_back(handle, std::move(cb));
  return handle;
}

void NativeDelegate::RemoveEvent(const std::string& evt, NativeListenerHandle handle) {
  const auto it = evtList_.find(evt);
  if (it == evtList_.end()) return;
  // An emptied list stays in the map; OnEvent treats it as having no listeners.
  std::erase_if(it->second, [handle](const auto& entry) { return entry.first == handle; });
}

}  // namespace xq
