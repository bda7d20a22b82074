/*
 * Reads and writes the tweened property on a component looked up again at each call, so one added
 * or removed during a tween is noticed. Without it, reads give full alpha or white and writes do
 * nothing.
 */
#include "framework/ui/tweens/graphic_tweens.h"

#include "runtime/core/gameobject.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/graphic.h"

namespace xq {

float TweenAlpha::value() const {
  const auto* g = gameObject()->GetComponent<rt::Graphic>();
  return g ? g->color().a : 1;
}

void TweenAlpha::set_value(float v) {
  auto* g = gameObject()->GetComponent<rt::Graphic>();
  if (!g) return;
  rt::Color c = g->color();
  c.a = v;
  g->set_color(c);
  // Set on every write, so it overrides an enabled state set elsewhere: 0 disables the graphic and
  // 0.01 enables it again.
  if (AutoDisableByAlpha) g->set_enabled(v > 0);
}

void TweenAlpha::Fields(rt::FieldVisitor& f) {
  PropertyTweener::Fields(f);
  f("AutoDisableByAlpha", AutoDisableByAlpha);
}

float TweenCanvasGroupAlpha::value() const {
  const auto* g = gameObject()->GetComponent<rt::CanvasGroup>();
  return g ? g->alpha : 1;
}

void TweenCanvasGroupAlpha::set_value(float v) {
  if (auto* g = gameObject()->GetComponent<rt::CanvasGroup>()) g->alpha = v;
}

rt::Graphic* TweenColor::Target() const {
  if (auto* g = gameObject()->GetComponent<rt::Graphic>()) return g;
  return gameObject()->GetComponentInChildren<rt::Graphic>(true);
}

rt::Color TweenColor::value() const {
  const rt::Graphic* g = Target();
  return g ? g->color() : rt::Color::White();
}

// Replaces the alpha along with the other channels, unlike TweenAlpha.
void TweenColor::set_value(rt::Color c) {
  if (rt::Graphic* g = Target()) g->set_color(c);
}

}  // namespace xq
