#pragma once
// Padding inside a rect, in canvas units.

#include "runtime/core/fields.h"

namespace rt {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  void Fields(FieldVisitor& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
  }
};

}  // namespace rt
