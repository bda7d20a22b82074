#pragma once

#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq {

// What stands in the log in place of a credential.
inline constexpr std::string_view kLogMask = "******";

// Whether the value under `key` is a credential or an identity datum that never reaches a log,
// letter case ignored: any key ending in "token", "password", "passwd" or "pwd" (so also
// "access_token"), and "udid", "deviceid", "cardname", "cardid", "idcard", "idname", "idnum".
bool IsMaskedLogKey(std::string_view key);

// A copy of a message's parameters or result fit for a log line: the values of masked keys are
// replaced at any depth, and the login data (the "data" parameter of "User.Login") as a whole.
// `value` (a valid token) itself is left unchanged.
JTokenPtr MaskedForLog(std::string_view action, const JTokenPtr& value);

// The JSON text of MaskedForLog; a null or none value gives "null".
std::string MaskedLogText(std::string_view action, const JTokenPtr& value);

}  // namespace xq
