/*
 * Sends log lines to one replaceable sink, stderr by default. Writing and swapping take the same
 * mutex, so lines reach the sink one at a time and it is not replaced in the middle of a write.
 * CaptureSink has a lock of its own because its readers do not pass through Log.
 */
#include "runtime/core/log.h"

#include <cstdio>

namespace rt {
namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<LogSink>& CurrentSink() {
  static std::shared_ptr<LogSink> sink = std::make_shared<StderrSink>();
  return sink;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Any:
      return "any";
  }
  return "?";
}

void StderrSink::Write(const LogLine& line) {
  std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(LogLevelName(line.level).size()),
               LogLevelName(line.level).data(), line.text.c_str());
}

void CaptureSink::Write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<LogLine> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureSink::Has(std::string_view substring, LogLevel level) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : lines_) {
    if ((level == LogLevel::Any || line.level == level) &&
        line.text.find(substring) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

namespace Log {

void Write(LogLevel level, std::string text) {
  std::lock_guard lock(LogMutex());
  // The lock is held while the sink writes, so a sink must not log from its own Write.
  CurrentSink()->Write(LogLine{level, std::move(text)});
}

std::shared_ptr<LogSink> SetSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(LogMutex());
  if (!sink) sink = std::make_shared<StderrSink>();
  // After the swap the parameter holds the previous sink, which goes back to the caller so it can
  // be restored later.
  CurrentSink().swap(sink);
  return sink;
}

}  // namespace Log
}  // namespace rt
