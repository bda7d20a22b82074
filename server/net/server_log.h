#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq::server {

// The JSON text of a request's parameters or result for the server's log, credentials
// masked: every frame the server logs goes through here.
std::string LogSafeText(std::string_view action, const JTokenPtr& value);

// "[xqserver] <connection> << Action P:{...} -> E:... R:{...}", masked; an error line when
// the answer is a failure.
void LogRequest(int connection, std::string_view action, const JTokenPtr& params,
                const std::optional<std::string>& error, const JTokenPtr& result);
void LogInfo(std::string text);
void LogError(std::string text);

}  // namespace xq::server
