#pragma once

#include <optional>
#include <string>

#include "framework/json/jtoken.h"
#include "host/host_functions.h"
#include "runtime/core/host_bridge.h"

namespace xq {

// The first text argument, read as an object (an empty one when it is not).
JObjectPtr FirstObject(const rt::HostArgs& args);

// The desktop host's answer to a callback function when the script gives none.
std::string DefaultCallbackAnswer(const HostFunc& func, const rt::HostArgs& args,
                                  const std::string& deviceId);

// The default start and finish answers of an advert function: content and delay in seconds;
// no finish for banners.
struct AdvertDefaults {
  std::string start;
  std::optional<std::string> finish;
  double finishDelay = 0;
};
AdvertDefaults DefaultAdvertAnswers(const HostFunc& func);

// The default direct result of a Text, JsonText or Bool function.
rt::HostValue DefaultDirectResult(const HostFunc& func, const std::string& deviceId);

}  // namespace xq
