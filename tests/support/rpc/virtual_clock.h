#pragma once

#include <cstdint>
#include <functional>

namespace xq::test {

// Milliseconds since a pretend application start, moved only by the test.
class VirtualClock {
 public:
  explicit VirtualClock(int64_t startMs = 0) : now_(startMs) {}
  int64_t now() const { return now_; }
  void Advance(int64_t ms) { now_ += ms; }
  void Set(int64_t ms) { now_ = ms; }
  std::function<int64_t()> Source() {
    return [this] { return now_; };
  }

 private:
  int64_t now_;
};

}  // namespace xq::test
