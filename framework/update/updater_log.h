#pragma once

#include <exception>
#include <string>

namespace xq {

// The hot-update client's log lines, each with the prefix "[UPDATER_LOG] ".
class UpdaterLog {
 public:
  static void Log(const std::string& message);
  static void LogWaring(const std::string& message);
  static void LogError(const std::string& message);
  static void LogException(const std::exception& error);
};

}  // namespace xq
