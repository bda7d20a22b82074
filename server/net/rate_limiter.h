#pragma once

#include <chrono>

namespace xq::server {

// A token bucket: `perSecond` requests a second on average, up to `burst` at once. Time is
// given by the caller, so the rule can be checked without waiting.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst, Clock::time_point now)
      : perSecond_(perSecond), burst_(burst), tokens_(burst), last_(now) {}

  // Takes one request's token; false when the bucket is empty.
  bool TryTake(Clock::time_point now);

 private:
  double perSecond_;
  double burst_;
  double tokens_;
  Clock::time_point last_;
};

}  // namespace xq::server
