#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace xq {

// What "zgame/session" held when the client (re)started: the running session and the last
// moment the app was seen alive, in Unix seconds.
struct SessionFile {
  std::optional<std::string> id;
  int64_t start = 0;
  int64_t last = 0;
};

enum class SessionStep {
  Continue,      // the app was away no longer than the session interval
  Open,          // no usable session: open one without closing anything
  CloseAndOpen,  // close the old session at its last alive time, then open a new one
};

// Seconds away after which a return opens a new session.
inline constexpr int64_t kSessionInterval = 30;

// A file without an id, or whose last alive time lies before its start or in the future, cannot
// be trusted to close anything.
SessionStep DecideSession(const SessionFile& file, int64_t now);

}  // namespace xq
