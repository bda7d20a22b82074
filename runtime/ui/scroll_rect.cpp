/*
 * Turns pointer drags, glide velocity and scrollbar changes into moves of the content's anchored
 * position. ContentBounds measures the content in the viewport's space and CalculateOffset finds
 * the way back to an edge; two vector helpers convert between that space and the content's parent,
 * where moves are applied. The drag handlers place the content directly, while LateUpdate springs,
 * glides and clamps it between drags, samples the drag's velocity, then refreshes the scrollbars
 * and runs the listeners.
 */
#include "runtime/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/time.h"
#include "runtime/ui/layout/layout_utility.h"
#include "runtime/ui/scrollbar.h"

namespace rt {
namespace {

// How far content dragged `overStretching` past an edge is drawn: less and less the further.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.f : 1.f;
  // The result nears viewSize without passing it: in a view of 100, a pull of 100 gives (1 - 1 /
  // 1.55) * 100, about 35, and a pull of 200 about 52.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Takes the upright box in `space` around the transformed corners, so turned content counts with
// its full extent: a 100 by 100 square at 45 degrees measures about 141 each way.
Rect BoundsIn(const RectTransform& space, const RectTransform& rect) {
  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const Vec2 corner : rect.GetWorldCorners()) {
    const Vec2 p = space.InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Also keeps the division below from meeting a zero; an elasticity of 0 thus snaps content to
  // its edge in one frame.
  if (smoothTime <= 0) {
    velocity = 0;
    return target;
  }
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x). From 0 at rest towards 10, with smoothTime and dt both 0.1, x is 2,
  // decay about 0.147 and the result about 5.6.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

void ScrollRect::Fields(FieldVisitor& f) {
  Script::Fields(f);
  f("content", content);
  f("viewport", viewport, Optional);
  f("horizontal", horizontal);
  f("vertical", vertical);
  f("movementType", movementType, {"Unrestricted", "Elastic", "Clamped"});
  f("elasticity", elasticity);
  f("inertia", inertia);
  f("decelerationRate", decelerationRate);
  // The references are visited directly, past the setters, so it is OnEnable that attaches the
  // listeners to bars set this way.
  f("horizontalScrollbar", horizontalScrollbar_, Optional);
  f("verticalScrollbar", verticalScrollbar_, Optional);
  f("onValueChanged", onValueChanged);
}

RectTransform& ScrollRect::viewRect() const {
  RectTransform* v = viewport.get();
  return v ? *v : *transform();
}

Rect ScrollRect::ContentBounds() const {
  const RectTransform* c = content.get();
  const RectTransform& view = viewRect();
  if (!c) return view.rect();
  Rect bounds = BoundsIn(view, *c);
  const Vec2 viewSize = view.rect().size();
  // The pivot decides which side grows: content 60 tall in a view of 100 with pivot y 1 misses 40,
  // so the bottom drops by 40 and the top stays.
  for (int axis = 0; axis < 2; ++axis) {
    const float missing = AxisOf(viewSize, axis) - AxisOf(bounds.size(), axis);
    if (missing <= 0) continue;
    const float pivot = AxisOf(c->pivot(), axis);
    if (axis == 0) {
      bounds.x -= missing * pivot;
      bounds.width += missing;
    } else {
      bounds.y -= missing * pivot;
      bounds.height += missing;
    }
  }
  return bounds;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 v) const {
  const RectTransform* parent = content ? content->parent() : nullptr;
  const Vec2 world = viewRect().localToWorldMatrix().ApplyVector(v);
  return parent ? parent->localToWorldMatrix().Inverse().ApplyVector(world) : world;
}

Vec2 ScrollRect::ContentParentToView(Vec2 v) const {
  const RectTransform* parent = content ? content->parent() : nullptr;
  const Vec2 world = parent ? parent->localToWorldMatrix().ApplyVector(v) : v;
  return viewRect().localToWorldMatrix().Inverse().ApplyVector(world);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  if (movementType == MovementType::Unrestricted || !content) return {};
  const Rect view = viewRect().rect();
  Rect bounds = ContentBounds();
  bounds.x += delta.x;
  bounds.y += delta.y;
  Vec2 offset{};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float lo = AxisOf(bounds.min(), axis), hi = AxisOf(bounds.max(), axis);
    const float viewLo = AxisOf(view.min(), axis), viewHi = AxisOf(view.max(), axis);
    // The bounds are at least as large as the view, so only one end can leave a gap. With the view
    // at 0..100 and bounds at 20..220, the offset is -20.
    if (lo > viewLo) {
      SetAxisOf(offset, axis, viewLo - lo);
    } else if (hi < viewHi) {
      SetAxisOf(offset, axis, viewHi - hi);
    }
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Rect view = viewRect().rect();
  const Rect bounds = ContentBounds();
  const float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
  const float past = AxisOf(view.min(), axis) - AxisOf(bounds.min(), axis);
  // With nothing hidden there is no range to divide by, so the answer is one end or the other.
  // Otherwise a view of 0..100 over bounds of -50..150 gives 50 / 100 = 0.5; content stretched
  // past an edge gives values outside 0..1.
  if (hidden <= 0.001f) return past > 0.001f ? 1.f : 0.f;
  return past / hidden;
}

Vec2 ScrollRect::normalizedPosition() const {
  return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::set_normalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedPosition(0);
}
float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedPosition(1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  const Rect view = viewRect().rect();
  const Rect bounds = ContentBounds();
  const float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
  // Solves NormalizedPosition for the bounds' lower end. For value 1, a view of 0..100 and bounds
  // of -50..150, the move is 0 - 100 + 50 = -50, which brings the upper ends together.
  const float move = AxisOf(view.min(), axis) - value * hidden - AxisOf(bounds.min(), axis);
  if (std::abs(move) > 0.01f) {
    Vec2 step{};
    SetAxisOf(step, axis, move);
    c->set_anchoredPosition(c->anchoredPosition() + ViewToContentParent(step));
  }
  // Cleared even when no move was needed, so that an earlier glide can't carry the content off the
  // requested place.
  SetAxisOf(velocity_, axis, 0);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vec2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) c->set_anchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != 0 || !content) return;
  Vec2 local;
  // Measuring from the press, not from where the drag was recognised, keeps the grabbed point
  // under the pointer. On failure dragging_ stays as it was and no start point is stored.
  if (!RectTransform::ScreenPointToLocalPoint(viewRect(), data.pressPosition, &local)) return;
  velocity_ = {};
  pointerStart_ = local;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != 0 || !content) return;
  Vec2 local;
  if (!RectTransform::ScreenPointToLocalPoint(viewRect(), data.position, &local)) return;
  // Worked out from the start of the drag instead of the last event, so rounding and rubber
  // resistance don't build up from event to event.
  Vec2 position = contentStart_ + ViewToContentParent(local - pointerStart_);
  // CalculateOffset measures from where the content is now, so it needs the step from there and
  // not the absolute position.
  const Vec2 offset = CalculateOffset(ContentParentToView(position - content->anchoredPosition()));
  position += ViewToContentParent(offset);
  if (movementType == MovementType::Elastic) {
    const Vec2 viewSize = viewRect().rect().size();
    Vec2 rubber{};
    for (int axis = 0; axis < 2; ++axis) {
      const float o = AxisOf(offset, axis);
      // The offset has already put the content back at the edge; this adds the softened part of
      // the pull. It is negated because the offset points inwards: 100 past the lower edge of a
      // 100 view gives offset -100 and rubber of about +35.
      if (o != 0) SetAxisOf(rubber, axis, -RubberDelta(o, AxisOf(viewSize, axis)));
    }
    position += ViewToContentParent(rubber);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == 0) dragging_ = false;
}

void ScrollRect::OnEnable() {
  LinkScrollbars();
}

void ScrollRect::OnDisable() {
  UnlinkScrollbars();
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    const Vec2 back = ViewToContentParent(offset);
    for (int axis = 0; axis < 2; ++axis) {
      float v = AxisOf(velocity_, axis);
      float p = AxisOf(position, axis);
      // The spring goes before inertia and works without it. It takes over the glide's velocity,
      // so content flung past an edge slows and returns without a jump.
      if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
        p = SmoothDamp(p, p + AxisOf(back, axis), v, elasticity, dt);
        if (std::abs(v) < 1) v = 0;
      } else if (inertia) {
        // The power of dt makes the slowing independent of the frame rate: at 0.135, a speed of
        // 1000 falls to about 367 after half a second and 135 after one.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
      SetAxisOf(velocity_, axis, v);
      SetAxisOf(position, axis, p);
    }
    if (movementType == MovementType::Clamped) {
      // Checked again at the new position, because the glide above may have crossed an edge since
      // the first offset was taken.
      offset = CalculateOffset(ContentParentToView(position - c->anchoredPosition()));
      position += ViewToContentParent(offset);
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vec2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
    // Blends the velocity to even out jerky input: at dt 0.02, a fifth of the difference is taken
    // per frame. Holding the pointer still fades the velocity, so a release after a pause gives
    // little or no glide.
    const float k = std::min(1.f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  const Rect bounds = ContentBounds(), view = viewRect().rect();
  // Runs on the first pass too, and when the content or viewport is resized without a move, since
  // both change the normalised position or the visible share.
  if (!hasPrevious_ || c->anchoredPosition() != previousPosition_ || bounds != previousBounds_ ||
      view != previousView_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(normalizedPosition());
    hasPrevious_ = true;
    previousPosition_ = c->anchoredPosition();
    previousBounds_ = bounds;
    previousView_ = view;
  }
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  const Rect view = viewRect().rect();
  const Rect bounds = ContentBounds();
  auto show = [&](Scrollbar* bar, int axis) {
    if (!bar) return;
    const float length = AxisOf(bounds.size(), axis);
    // Stretching past an edge shrinks the handle: a view of 100 over content of 400 gives 0.25,
    // but 0.2 while 20 beyond the edge.
    const float visible = AxisOf(view.size(), axis) - std::abs(AxisOf(offset, axis));
    bar->set_size(length > 0 ? std::clamp(visible / length, 0.f, 1.f) : 1.f);
    // A notifying set would come back through the linked listener into SetNormalizedPosition,
    // which stops the glide and could move the content to the bar's snapped value.
    bar->SetValueWithoutNotify(NormalizedPosition(axis));
  };
  show(horizontalScrollbar_.get(), 0);
  show(verticalScrollbar_.get(), 1);
}

void ScrollRect::LinkScrollbars() {
  // A listener id of 0 means not linked, so repeated calls don't attach twice. The lambda holds a
  // raw `this`, so it must be removed before this object goes away.
  if (Scrollbar* bar = horizontalScrollbar_.get(); bar && !horizontalListener_) {
    horizontalListener_ =
        bar->onValueChanged.AddListener([this](float v) { set_horizontalNormalizedPosition(v); });
  }
  if (Scrollbar* bar = verticalScrollbar_.get(); bar && !verticalListener_) {
    verticalListener_ =
        bar->onValueChanged.AddListener([this](float v) { set_verticalNormalizedPosition(v); });
  }
}

void ScrollRect::UnlinkScrollbars() {
  if (Scrollbar* bar = horizontalScrollbar_.get())
    bar->onValueChanged.RemoveListener(horizontalListener_);
  if (Scrollbar* bar = verticalScrollbar_.get())
    bar->onValueChanged.RemoveListener(verticalListener_);
  horizontalListener_ = verticalListener_ = 0;
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* bar) {
  // Has to come before the reference changes, since the listener sits on the old bar. Both bars
  // are unlinked, and LinkScrollbars attaches both again; while disabled, that waits for OnEnable.
  UnlinkScrollbars();
  horizontalScrollbar_ = bar;
  if (isActiveAndEnabled()) LinkScrollbars();
}

void ScrollRect::set_verticalScrollbar(Scrollbar* bar) {
  UnlinkScrollbars();
  verticalScrollbar_ = bar;
  if (isActiveAndEnabled()) LinkScrollbars();
}

}  // namespace rt
