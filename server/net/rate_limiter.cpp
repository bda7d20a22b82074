/*
 * Refills the bucket from the time passed since the last refill, capped at the burst, and then
 * takes one whole token if there is one.
 */
#include "server/net/rate_limiter.h"

#include <algorithm>

namespace xq::server {

bool RateLimiter::TryTake(Clock::time_point now) {
  if (now > last_) {
    const double seconds = std::chrono::duration<double>(now - last_).count();
    // With 2 a second, 0.25 seconds add half a token; fractions are kept for later calls.
    tokens_ = std::min(burst_, tokens_ + seconds * perSecond_);
    last_ = now;
  }
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

}  // namespace xq::server
