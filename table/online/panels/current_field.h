#pragma once
// The coin field chosen last (0 is the primary field): the field dialog sets it, and the
// ready panel's desk changes and the game-over dialog's field moves send it. It lives for the
// whole run.

namespace xq {

struct CurrentField {
  static inline int Index = 0;
};

}  // namespace xq
