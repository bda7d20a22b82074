#pragma once
// A scroll view: the content rect moves inside the viewport (its own rect when none is set)
// by dragging, along the axes that are switched on.
//
// - Bounds: the content's rect as seen from the viewport. Content smaller than the viewport
//   counts as the viewport's size, grown from the content's pivot (so short content anchored
//   at the top stays at the top).
// - Movement: Unrestricted lets the content go anywhere; Elastic lets it be dragged past the
//   edges with growing resistance and springs it back in about `elasticity` seconds; Clamped
//   keeps it inside.
// - Inertia: after a drag the content glides on with the drag's velocity, slowing by the
//   factor decelerationRate each second, and stops below 1 unit a second. StopMovement
//   stops the glide at once; a new drag stops it too.
// - Normalised position per axis: 0 shows the left or bottom end of the content, 1 the right
//   or top end. Linked scrollbars show the position and the visible share, and moving one
//   moves the content.
// - onValueChanged runs with the normalised position in every frame the content moved.
// Movement is worked out in LateUpdate on the unscaled clock.

#include "runtime/core/event.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace rt {

class RectTransform;
class Scrollbar;

class ScrollRect : public Script,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  RT_COMPONENT(ScrollRect, Script)

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Event<Vec2> onValueChanged;

  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
  void set_horizontalScrollbar(Scrollbar* bar);
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
  void set_verticalScrollbar(Scrollbar* bar);

  Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const;
  void set_normalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  // The viewport's rect, or this object's.
  RectTransform& viewRect() const;
  // The content's bounds in the viewport's space, grown to the viewport as said above.
  Rect ContentBounds() const;
  // Moves the content's anchored position (only along the axes that scroll).
  void SetContentAnchoredPosition(Vec2 position);

  void Fields(FieldVisitor& f) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content must move to be back inside, if it moved by `delta` first.
  Vec2 CalculateOffset(Vec2 delta) const;
  // Vectors between the viewport's space and that of the content's parent.
  Vec2 ViewToContentParent(Vec2 v) const;
  Vec2 ContentParentToView(Vec2 v) const;
  void UpdateScrollbars(Vec2 offset);
  void LinkScrollbars();
  void UnlinkScrollbars();

  Ref<Scrollbar> horizontalScrollbar_, verticalScrollbar_;
  uint64_t horizontalListener_ = 0, verticalListener_ = 0;
  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStart_{};  // viewport space
  Vec2 contentStart_{};  // anchored position when the drag began
  Vec2 previousPosition_{};
  Rect previousBounds_{}, previousView_{};
  bool hasPrevious_ = false;
};

// Moves `current` toward `target` as a critically damped spring that takes about
// `smoothTime` seconds, updating `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace rt
