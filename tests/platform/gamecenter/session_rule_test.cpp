/*
 * Checks DecideSession against a table with a fixed clock: an absence of up to 30 s continues the
 * session, a longer one closes it and opens another, and a record without an id or with
 * contradictory times leads to a plain open.
 */
#include "platform/gamecenter/session_rule.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(DecideSession, FollowsTheAliveTime) {
  constexpr int64_t kNow = 1'700'000'000;
  // The file values are id, start and last alive time.
  const struct {
    const char* what;
    SessionFile file;
    SessionStep step;
  } cases[] = {
      {"no file", {}, SessionStep::Open},
      {"back after 29 s", {"s", kNow - 100, kNow - 29}, SessionStep::Continue},
      {"back after exactly 30 s", {"s", kNow - 100, kNow - 30}, SessionStep::Continue},
      {"back after 31 s", {"s", kNow - 100, kNow - 31}, SessionStep::CloseAndOpen},
      {"last in the future", {"s", kNow - 100, kNow + 1}, SessionStep::Open},
      {"last before start", {"s", kNow - 100, kNow - 101}, SessionStep::Open},
      {"no id", {std::nullopt, kNow - 100, kNow - 1}, SessionStep::Open},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideSession(c.file, kNow), c.step) << c.what;
}

}  // namespace
}  // namespace xq
