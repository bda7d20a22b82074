#pragma once

#include "framework/json/jtoken.h"
#include "runtime/core/host_bridge.h"

namespace xq {

// The host's map of an event report: text as String, a 32-bit integer as Integer, a bool as
// Boolean, an array as JSONArray, any other value as Double, each with its text form. None
// (or no parameters) gives an empty map.
rt::HostMap ToReportMap(const JObjectPtr& parameters);

}  // namespace xq
