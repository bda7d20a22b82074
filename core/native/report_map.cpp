/*
 * Converts the parameters of an event report into the boxed values of a host map, one entry per
 * key.
 */
#include "core/native/report_map.h"

namespace xq {
namespace {

rt::HostBoxed Boxed(const JToken& value) {
  if (value.IsString()) return {rt::HostBoxKind::String, value.ToString()};
  // Must come before the Double fallback, which would otherwise take integers too: 5 goes out as
  // Integer "5".
  if (dynamic_cast<const JInt*>(&value)) return {rt::HostBoxKind::Integer, value.ToString()};
  if (value.IsBool()) return {rt::HostBoxKind::Boolean, value.AsBool() ? "true" : "false"};
  if (value.IsArray()) return {rt::HostBoxKind::JSONArray, value.ToString()};
  return {rt::HostBoxKind::Double, value.ToString()};
}

}  // namespace

rt::HostMap ToReportMap(const JObjectPtr& parameters) {
  rt::HostMap map;
  if (!parameters) return map;
  map.entries.reserve(static_cast<std::size_t>(parameters->Count()));
  for (const auto& [key, value] : *parameters) map.put(key, Boxed(*value));
  return map;
}

}  // namespace xq
