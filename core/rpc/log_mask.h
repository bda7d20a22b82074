#pragma once

#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq {

// What stands in the log in place of a credential.
inline constexpr std::string_view kLogMask = "******";

// The JSON text of `value` for the link's log, with credentials masked at any depth: the
// values of "token", "passwd", "pwd" and "udid", and the "data" parameter of "User.Login".
// `value` itself is left unchanged; a null or none value gives "null".
std::string MaskedLogText(std::string_view action, const JTokenPtr& value);

}  // namespace xq
