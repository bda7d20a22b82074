#include "runtime/ui/layout/layout_utility.h"

#include <algorithm>
#include <climits>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_interfaces.h"

namespace rt::LayoutUtility {
namespace {

bool Counts(const Component* c) {
  const auto* b = dynamic_cast<const Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

template <class Property>
float LayoutProperty(const RectTransform& rect, Property property, float fallback) {
  float value = fallback;
  int bestPriority = INT_MIN;
  for (Component* c : rect.gameObject()->components()) {
    const auto* e = dynamic_cast<const ILayoutElement*>(c);
    if (!e || !Counts(c)) continue;
    const float v = property(*e);
    if (v < 0) continue;
    const int priority = e->layoutPriority();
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
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred =
      axis == 0
          ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
          : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0
             ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
             : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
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
  SetAxisOf(delta, axis, AxisOf(delta, axis) + size - AxisOf(rect.rect().size(), axis));
  rect.set_sizeDelta(delta);
}

}  // namespace rt::LayoutUtility
