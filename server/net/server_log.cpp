/*
 * Puts a common prefix on the server's log lines and passes them to the runtime log.
 */
#include "server/net/server_log.h"

#include "framework/json/log_mask.h"
#include "runtime/core/log.h"

namespace xq::server {
// The error's presence, not its text, picks the level: an empty error text still makes an error
// line. Both P and R are masked by the rules for the action.
void LogRequest(int connection, std::string_view action, const JTokenPtr& params,
                const std::optional<std::string>& error, const JTokenPtr& result) {
  std::string line = "[xqserver] " + std::to_string(connection) + " << " + std::string(action) +
                     " P:" + MaskedLogText(action, params) + " -> E:" + error.value_or("") +
                     " R:" + MaskedLogText(action, result);
  if (error)
    rt::Log::Error(std::move(line));
  else
    rt::Log::Info(std::move(line));
}

void LogInfo(std::string text) {
  rt::Log::Info("[xqserver] " + std::move(text));
}

void LogError(std::string text) {
  rt::Log::Error("[xqserver] " + std::move(text));
}

}  // namespace xq::server
