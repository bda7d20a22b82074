/*
 * Scrolls content so that the focused control comes into view. ScrollFocusItem eases its content
 * in Update, and FocusListCellItem leaves the motion to its scroller. FocusScrollViewButton takes
 * the focus on behalf of a FocusScrollViewItem above it: UpdateTarget computes where the content
 * should go, the item's Update glides there, and the button clears IsCanMove when it loses the
 * focus.
 */
#include "framework/focus/focus_scroll_items.h"

#include <algorithm>
#include <cmath>

#include "framework/focus/focus_manager.h"
#include "framework/ui/adapt/screen_fit.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/time.h"
#include "runtime/ui/scroll_rect.h"

namespace xq::ZPlugin::Focus {
namespace {

// Edges of a rectangle in its parent's space, from its local position, size and pivot.
struct Edges {
  float left, right, bottom, top;
};

// Scale and rotation play no part. A width of 100 with pivot 0.25 at x 10 spans -15 to 85.
Edges EdgesOf(const rt::RectTransform& rect) {
  const rt::Vec3 at = rect.localPosition();
  const rt::Vec2 size = rect.rect().size();
  const rt::Vec2 pivot = rect.pivot();
  return {at.x - size.x * pivot.x, at.x + size.x * (1 - pivot.x), at.y - size.y * pivot.y,
          at.y + size.y * (1 - pivot.y)};
}

// How far the content moves so that [low, high] lies inside [start, end]; 0 when it does.
float IntoSpan(float low, float high, float start, float end) {
  // In a window of 0 to 100, a span of -20 to 30 gives 20 and one of 90 to 130 gives -30. The low
  // side is tested first, so a span sticking out at both ends is aligned by its low edge.
  if (low < start) return start - low;
  if (high > end) return end - high;
  return 0;
}

}  // namespace

void ScrollFocusItem::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("contentRect", contentRect, rt::Optional);
  f("updateTime", updateTime);
  f("closeContentEdge", closeContentEdge);
}

void ScrollFocusItem::OnFocused() {
  rt::RectTransform* content = contentRect.get();
  if (!content) return;
  const float y = content->InverseTransformPoint(transform()->position().xy()).y;
  // An item this close to the content's origin starts no scroll.
  if (std::abs(y) <= closeContentEdge) return;
  const ScreenFit* fit = ScreenFit::Ins;
  const float gameHeight = fit && fit->GameArea ? fit->GameArea->rect().height : 0;
  // With a game height of 1080 and y at -900 the target is -540 + 900 = 360. Without a game area
  // the height counts as 0 and the target is just -y.
  targetY = -(gameHeight * 0.5f) - y;
  isMove = true;
  timer = 0;
}

void ScrollFocusItem::OnLostFocuse() {
  isMove = false;
  timer = 0;
}

void ScrollFocusItem::Update() {
  rt::RectTransform* content = contentRect.get();
  if (!isMove || !content) return;
  const rt::Vec2 at = content->anchoredPosition();
  // Each frame covers a tenth of what is left: from 0 towards 360, first 36, then 32.4. The timer
  // and not arrival ends the move, so it may stop short of targetY.
  content->set_anchoredPosition({at.x, at.y + (targetY - at.y) * 0.1f});
  timer += static_cast<float>(rt::Time::deltaTime());
  if (timer >= updateTime) isMove = false;
}

void FocusListCellItem::Start() {
  if (!scroller) scroller = gameObject()->GetComponentInParent<SimpleScroller>(true);
}

void FocusListCellItem::UpdateCell(const SimpleViewHolder& holder, const std::any& /*data*/) {
  index = holder.itemIndex;
}

void FocusListCellItem::OnFocused() {
  SimpleScroller* list = scroller.get();
  if (!list) return;
  list->ScrollToIndex(index, kScrollTime, 0.5f);
  // The index is copied because UpdateCell can rewrite it before the next frame, and the Ref
  // covers a list destroyed by then.
  rt::Ref<SimpleScroller> again(list);
  const int at = index;
  rt::NextFrame([again, at] {
    if (SimpleScroller* l = again.get()) l->ScrollToIndex(at, kScrollTime, 0.5f);
  });
}

const rt::RectTransform& FocusScrollViewFix::Rect() const {
  return mRect ? *mRect : *transform();
}

float FocusScrollViewFix::LeftX() const {
  return EdgesOf(Rect()).left;
}
float FocusScrollViewFix::RightX() const {
  return EdgesOf(Rect()).right;
}
float FocusScrollViewFix::BottomY() const {
  return EdgesOf(Rect()).bottom;
}
float FocusScrollViewFix::TopY() const {
  return EdgesOf(Rect()).top;
}

void FocusScrollViewItem::Fields(rt::FieldVisitor& f) {
  f("mRect", mRect, rt::Optional);
  f("mViewRect", mViewRect, rt::Optional);
  f("mView", mView, rt::Optional);
  f("mViewFix", mViewFix, rt::Optional);
}

void FocusScrollViewItem::Awake() {
  if (!mRect) mRect = transform();
  if (!mView) mView = gameObject()->GetComponentInParent<rt::ScrollRect>(true);
  if (!mViewFix) mViewFix = gameObject()->GetComponentInParent<FocusScrollViewFix>(true);
  // Depends on mView being resolved above. A scroll rect with no viewport set is measured by its
  // own rectangle.
  if (!mViewRect && mView) mViewRect = mView->viewport ? mView->viewport.get() : mView->transform();
}

void FocusScrollViewItem::UpdateTarget() {
  offsetX = offsetY = 0;
  rt::ScrollRect* view = mView.get();
  rt::RectTransform* content = view ? view->content.get() : nullptr;
  rt::RectTransform* viewport = mViewRect.get();
  if (!mRect || !content || !viewport) return;
  Edges e = EdgesOf(*mRect);
  if (const FocusScrollViewFix* fix = mViewFix.get()) {
    // Edges are added side by side, so the fix both shifts and widens the span: -50 to 50 with a
    // fix of 190 to 210 becomes 140 to 260.
    e = {e.left + fix->LeftX(), e.right + fix->RightX(), e.bottom + fix->BottomY(),
         e.top + fix->TopY()};
  }
  // The content's offset from its resting place (its anchored position, which is its local
  // position when the viewport's pivot sits on the content's anchor) places the span.
  const rt::Vec2 at = content->anchoredPosition();
  const rt::Vec2 size = viewport->rect().size();
  const rt::Vec2 pivot = content->pivot();
  if (view->horizontal) {
    // The window is the viewport seen from the content, so it shifts against the content's offset.
    // With width 400, pivot 0.5 and at.x -100 it runs from -100 to 300; an item of 280 to 340 then
    // gives -40.
    offsetX = IntoSpan(e.left, e.right, -at.x - size.x * pivot.x, size.x * (1 - pivot.x) - at.x);
  }
  if (view->vertical) {
    offsetY = IntoSpan(e.bottom, e.top, -at.y - size.y * pivot.y, size.y * (1 - pivot.y) - at.y);
  }
  targetPos = content->localPosition() + rt::Vec3{offsetX, offsetY, 0};
  // Set even when both offsets are 0; the target is then the present position.
  IsCanMove = true;
}

void FocusScrollViewItem::Update() {
  rt::RectTransform* content = mView ? mView->content.get() : nullptr;
  if (!IsCanMove || !content) return;
  const rt::Vec3 at = content->localPosition();
  // The cap at 1 makes a long frame land on the target instead of overshooting it.
  const auto t = std::min(1.0f, kGlideRate * static_cast<float>(rt::Time::deltaTime()));
  content->set_localPosition(at + (targetPos - at) * t);
}

void FocusScrollViewButton::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("mItem", mItem, rt::Optional);
}

void FocusScrollViewButton::Start() {
  if (!mItem) mItem = gameObject()->GetComponentInParent<FocusScrollViewItem>(true);
}

FocusItem* FocusScrollViewButton::Search(rt::Vec2 dir, const FocusItems& list) {
  // The last argument, the nearness, is ignored, so the bonus holds at any distance.
  return SearchWith(dir, list, kLeastDot, [this](FocusItem& candidate, float dot, float) {
    return Bonus(candidate, dot);
  });
}

float FocusScrollViewButton::Bonus(FocusItem& candidate, float dot) const {
  if (dot <= 0.99f) return 0;
  if (const auto* button = dynamic_cast<const FocusScrollViewButton*>(&candidate)) {
    if (!button->mItem) {
      rt::Log::Error("FocusScrollViewButton : " + candidate.name() + " ViewItem is NULL");
      return 0;
    }
    const rt::RectTransform* mine = mItem ? mItem->transform()->parent() : nullptr;
    // Two buttons earn the row bonus when their items share a parent, which includes two buttons
    // of one item. A missing mItem on this side quietly gives 0.
    return mine && mine == button->mItem->transform()->parent() ? kRowBonus : 0;
  }
  const rt::RectTransform* parent = candidate.transform()->parent();
  return parent == transform()->parent() || parent == transform() ? kSiblingBonus : 0.0f;
}

void FocusScrollViewButton::OnFocused() {
  FocusItem::OnFocused();
  if (FocusScrollViewItem* item = mItem.get()) item->UpdateTarget();
}

void FocusScrollViewButton::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  // Each item's Update writes the content's position, so one left running would pull against the
  // next item's glide.
  if (FocusScrollViewItem* item = mItem.get()) item->IsCanMove = false;
}

}  // namespace xq::ZPlugin::Focus
