#pragma once
// The runtime's log: four levels, one process-wide sink, safe to call from any thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Any matches every level when searching a capture; lines are never written with it.
enum class LogLevel { Debug, Info, Warning, Error, Any };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Called under the log's lock: a sink never sees two lines at once.
  virtual void Write(const LogLine& line) = 0;
};

// Writes "[level] text" lines to standard error; the sink in place when nothing else is set.
class StderrSink final : public LogSink {
 public:
  void Write(const LogLine& line) override;
};

// Keeps every line in memory, for tests and tools that look at what was logged.
class CaptureSink final : public LogSink {
 public:
  void Write(const LogLine& line) override;
  // A copy, so that lines written meanwhile by other threads cannot invalidate it.
  std::vector<LogLine> Lines() const;
  bool Has(std::string_view substring, LogLevel level = LogLevel::Any) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

namespace Log {
void Write(LogLevel level, std::string text);
inline void Debug(std::string text) {
  Write(LogLevel::Debug, std::move(text));
}
inline void Info(std::string text) {
  Write(LogLevel::Info, std::move(text));
}
inline void Warning(std::string text) {
  Write(LogLevel::Warning, std::move(text));
}
inline void Error(std::string text) {
  Write(LogLevel::Error, std::move(text));
}
// Replaces the sink and returns the previous one; nullptr restores the standard-error sink.
std::shared_ptr<LogSink> SetSink(std::shared_ptr<LogSink> sink);
}  // namespace Log

}  // namespace rt
