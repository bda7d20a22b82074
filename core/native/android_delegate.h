#pragma once

#include <string>

#include "core/native/native_module.h"
#include "runtime/core/host_bridge.h"

namespace xq {

// The callback interface handed to the host. The host may call it from any thread: it only
// posts to the main thread, where the client object's delegate is looked up (a client that is
// gone meanwhile receives nothing).
class NativeModule::AndroidDelegate final : public rt::HostCallbackProxy {
 public:
  using HostCallbackProxy::HostCallbackProxy;

  void onCallback(int32_t id, const std::string& content) override;
  void onEvent(const std::string& evt, const std::string& content) override;

  static void PostEvent(std::string evt, std::string content);
};

}  // namespace xq
