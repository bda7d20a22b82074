/*
 * Works out the size an object wants from the components on that object alone, and resizes rects
 * to match. Minimum, preferred and flexible sizes share one resolver, which takes a component's
 * value from its layout element interface or from the built-in rule for texts and images. Values
 * are read as they stand: nothing here runs the CalculateLayoutInput calls, so elements that
 * compute their sizes there need them run beforehand.
 */
#include "runtime/ui/layout/layout_utility.h"

#include <algorithm>
#include <climits>

#include "runtime/assets/sprite.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"
#include "runtime/ui/layout/layout_interfaces.h"
#include "runtime/ui/text.h"

namespace rt::LayoutUtility {
namespace {

enum class Property { Min, Preferred, Flexible };

bool Counts(const Component* c) {
  const auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

float Read(const ILayoutElement& e, Property p, int axis) {
  switch (p) {
    case Property::Min:
      return axis == 0 ? e.minWidth() : e.minHeight();
    case Property::Preferred:
      return axis == 0 ? e.preferredWidth() : e.preferredHeight();
    case Property::Flexible:
      return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
  }
  return -1;
}

// Texts and images size themselves to what they show, as elements of priority 0: a text to
// its lines, an image to its sprite (a sliced one to the sprite's borders).
float ReadBuiltIn(const Component& c, Property p, int axis) {
  // The minimum of 0 counts as an opinion; the flexible size of -1 does not.
  if (p != Property::Preferred) return p == Property::Min ? 0 : -1;
  if (const auto* text = dynamic_cast<const Text*>(&c)) {
    return axis == 0 ? text->preferredWidth() : text->preferredHeight();
  }
  // LayoutProperty passes only texts and images, so what is not a text here is an image and the
  // cast succeeds.
  const auto* image = dynamic_cast<const Image*>(&c);
  if (!image->sprite) return 0;
  if (image->type == Image::Type::Sliced) {
    const SpriteBorder b = image->sprite->border();
    return axis == 0 ? b.left + b.right : b.bottom + b.top;
  }
  return AxisOf(image->sprite->rect().size(), axis);
}

// Example: priority 0 elements saying 50 and 80 and a priority 1 element saying 30 give 30. If the
// last one says -1 it is skipped, and the result is 80.
float LayoutProperty(const RectTransform& rect, Property p, int axis, float fallback) {
  float value = fallback;
  // Starting this low lets elements of negative priority still replace the fallback.
  int bestPriority = INT_MIN;
  for (Component* c : rect.gameObject()->components()) {
    if (!Counts(c)) continue;
    float v = -1;
    int priority = 0;
    // The interface comes first, so a text or image that implements it itself is not given the
    // built-in sizes.
    if (const auto* e = dynamic_cast<const ILayoutElement*>(c)) {
      v = Read(*e, p, axis);
      priority = e->layoutPriority();
    } else if (dynamic_cast<const Text*>(c) || dynamic_cast<const Image*>(c)) {
      v = ReadBuiltIn(*c, p, axis);
    } else {
      continue;
    }
    if (v < 0) continue;
    if (priority > bestPriority) {
      bestPriority = priority;
      value = v;
    } else if (priority == bestPriority) {
      value = std::max(value, v);
    }
  }
  return value;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, Property::Min, axis, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max(GetMinSize(rect, axis), LayoutProperty(rect, Property::Preferred, axis, 0));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, Property::Flexible, axis, 0);
}

bool IgnoresLayout(const RectTransform& rect) {
  for (Component* c : rect.gameObject()->components()) {
    const auto* i = dynamic_cast<const ILayoutIgnorer*>(c);
    if (i && Counts(c) && i->ignoreLayout()) return true;
  }
  return false;
}

void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size) {
  Vec2 delta = rect.sizeDelta();
  // The size delta is what the rect adds to the span of its anchors, so changing it by the missing
  // length is enough. Example: a span of 200 and a delta of -20 make 180; for a size of 100 the
  // delta becomes -20 + 100 - 180 = -100.
  SetAxisOf(delta, axis, AxisOf(delta, axis) + size - AxisOf(rect.rect().size(), axis));
  rect.set_sizeDelta(delta);
}

}  // namespace rt::LayoutUtility
