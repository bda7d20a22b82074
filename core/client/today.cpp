/*
 * Unpacks the login reply's day object into fields and copies the members of Friend into
 * friendValues. GetTodayValue and SetTodayValue work on that map alone, while ToString prints
 * Friend.
 */
#include "core/client/today.h"

#include <memory>
#include <utility>

#include "framework/json/jvalue.h"

namespace xq {

Today::Today(const JObjectPtr& today) {
  const JObjectPtr source = today ? today : JObject::New();
  TimeZone = (*source)["TimeZone"]->OptInt(0);
  Friend = (*source)["Friend"]->OptObject();
  OnlineGameOver = (*source)["OnlineGameOver"]->OptObject();
  for (const auto& [key, value] : *Friend) friendValues.emplace(key, value);
}

bool Today::GetTodayValue(std::string_view key, JTokenPtr& value) const {
  const auto found = friendValues.find(key);
  if (found == friendValues.end()) {
    // A miss overwrites `value` too, so nothing the caller had in it survives.
    value = std::make_shared<JNone>(std::string(key));
    return false;
  }
  value = found->second;
  return true;
}

void Today::SetTodayValue(std::string_view key, JTokenPtr value) {
  // The map owns its keys, so the view is copied; a key already held gets the new value.
  friendValues.insert_or_assign(std::string(key), std::move(value));
}

std::string Today::ToString() const {
  return "TimeZone: " + std::to_string(TimeZone) + ", Friend: " + Friend->ToString();
}

}  // namespace xq
