/*
 * Passes messages to the runtime log at info, warning or error level with one common prefix.
 */
#include "framework/update/updater_log.h"

#include "runtime/core/log.h"

namespace xq {

namespace {
constexpr const char* kPrefix = "[UPDATER_LOG] ";
}

void UpdaterLog::Log(const std::string& message) {
  rt::Log::Info(kPrefix + message);
}
void UpdaterLog::LogWaring(const std::string& message) {
  rt::Log::Warning(kPrefix + message);
}
void UpdaterLog::LogError(const std::string& message) {
  rt::Log::Error(kPrefix + message);
}
void UpdaterLog::LogException(const std::exception& error) {
  // An exception is logged as an error, by its what() text.
  rt::Log::Error(kPrefix + std::string(error.what()));
}

}  // namespace xq
