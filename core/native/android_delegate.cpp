/*
 * Carries host callbacks and events over to the main thread and hands them to the running client's
 * delegate. The delegate is looked up inside the posted task, not when the host calls.
 */
#include "core/native/android_delegate.h"

#include <utility>

#include "core/client/client.h"
#include "runtime/core/main_thread.h"

namespace xq {
namespace {

// The running client's delegate, on the main thread; null when there is none.
NativeDelegate* ClientDelegate() {
  Client* client = Client::Ins();
  return client && client->Native ? client->Native->nativeDelegateIfStarted() : nullptr;
}

}  // namespace

void NativeModule::AndroidDelegate::onCallback(int32_t id, const std::string& content) {
  // The id and text are captured by value because the host's string may be gone when the task
  // runs.
  rt::MainThread::Post([id, content] {
    if (NativeDelegate* delegate = ClientDelegate()) delegate->OnCallback(id, content);
  });
}

void NativeModule::AndroidDelegate::onEvent(const std::string& evt, const std::string& content) {
  PostEvent(evt, content);
}

void NativeModule::AndroidDelegate::PostEvent(std::string evt, std::string content) {
  // Both strings are already copies, so they can be moved into the task.
  rt::MainThread::Post([evt = std::move(evt), content = std::move(content)] {
    if (NativeDelegate* delegate = ClientDelegate()) delegate->OnEvent(evt, content);
  });
}

}  // namespace xq
