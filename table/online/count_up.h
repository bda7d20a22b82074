#pragma once
// The count-ups of the result dialogs: a number running from one value to another in half a
// second of frame time, floor(lerp(from, to, min(2t, 1))).

#include <algorithm>
#include <cmath>
#include <string>

namespace xq {

struct CountUp {
  int from = 0;
  int to = 0;
  float timer = 0;  // seconds since the count (re)started; below 0 it has not begun

  void Restart(int start, int end, float delay = 0) {
    from = start;
    to = end;
    timer = -delay;
  }
  // The value after `dt` more seconds; none while the count has not begun.
  bool Step(float dt, int* value) {
    timer += dt;
    if (timer <= 0) return false;
    const float t = std::min(2 * timer, 1.0f);
    *value = static_cast<int>(std::floor(from + (to - from) * t));
    return true;
  }
};

// The sign character followed by the number.
inline std::string Signed(char sign, int value) {
  std::string text = std::to_string(value);
  text.insert(text.begin(), sign);
  return text;
}

}  // namespace xq
