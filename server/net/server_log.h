#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq::server {

// Every frame the server logs goes through here, its credentials masked as the client's link
// masks them (framework/json/log_mask.h).
// "[xqserver] <connection> << Action P:{...} -> E:... R:{...}", masked; an error line when
// the answer is a failure.
void LogRequest(int connection, std::string_view action, const JTokenPtr& params,
                const std::optional<std::string>& error, const JTokenPtr& result);
void LogInfo(std::string text);
void LogError(std::string text);

}  // namespace xq::server
