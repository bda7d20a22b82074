/*
 * Checks that AsyncExt::ForEachAsync visits a list one element at a time, moving on only when the
 * visitor calls the continuation it was given. The cases cover a continuation kept for later, one
 * called twice, a long list that continues at once, and an empty one.
 */
#include "core/client/async_ext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq {
namespace {

TEST(ForEachAsync, WaitsForEachContinuationBeforeTheNextElement) {
  std::vector<std::string> steps;
  AsyncExt::Continuation held;
  AsyncExt::ForEachAsync<int>(
      {1, 2, 3, 4},
      [&](int& n, AsyncExt::Continuation next) {
        steps.push_back("start " + std::to_string(n));
        if (n == 2) {
          held = next;  // continues later
        } else {
          next();
          next();  // a second call is ignored
        }
      },
      [&] { steps.push_back("done"); });
  EXPECT_EQ(steps, (std::vector<std::string>{"start 1", "start 2"}));
  held();
  EXPECT_EQ(steps, (std::vector<std::string>{"start 1", "start 2", "start 3", "start 4", "done"}));
  // The continuation of element 2 is already used up, so calling it after the end adds no step.
  held();
  EXPECT_EQ(steps.size(), 5u);
}

TEST(ForEachAsync, ALongSynchronousListNeedsNoDeepStack) {
  // One nested call per element could exhaust the stack at this length.
  std::vector<int> list(200000);
  int visited = 0;
  bool done = false;
  AsyncExt::ForEachAsync<int>(
      list, [&](int&, AsyncExt::Continuation next) { ++visited, next(); }, [&] { done = true; });
  EXPECT_EQ(visited, 200000);
  EXPECT_TRUE(done);
}

TEST(ForEachAsync, AnEmptyListEndsAtOnce) {
  bool done = false;
  AsyncExt::ForEachAsync<int>(
      {}, [](int&, AsyncExt::Continuation) { FAIL(); }, [&] { done = true; });
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace xq
