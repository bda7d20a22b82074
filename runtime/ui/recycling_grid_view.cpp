/*
 * Shows a window onto a long list by moving cell objects between a map of shown indices and a
 * pool. Refresh is the centre of it: it shapes the content, turns the scroll position into a span
 * of indices, pools the cells outside that span, and places and fills the ones it lacks. The
 * layout pass calls it, so scrolling code only has to move the content. Scroll positions are
 * measured from the content's start edge in the content's own units, for both axes.
 */
#include "runtime/ui/recycling_grid_view.h"

#include <algorithm>
#include <cmath>

#include "runtime/anim/tweens.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_element.h"
#include "runtime/ui/layout/layout_system.h"
#include "runtime/ui/scroll_rect.h"

namespace rt {
namespace {

// Edges that only touch the viewport do not make a line visible.
constexpr float kTouch = 1e-3f;

// A cell's size as its template gives it: its layout element's preferred size, else its
// rect's size times its scale.
Vec2 MeasureCell(const GameObject& cell) {
  const RectTransform& t = cell.transform();
  Vec2 size{t.rect().width * t.localScale().x, t.rect().height * t.localScale().y};
  if (const auto* e = cell.GetComponent<LayoutElement>()) {
    // A negative preferred size is no opinion, so each axis falls back to the scaled rect on its
    // own.
    if (e->preferredWidth() >= 0) size.x = e->preferredWidth();
    if (e->preferredHeight() >= 0) size.y = e->preferredHeight();
  }
  return size;
}

}  // namespace

void RecyclingGridView::Fields(FieldVisitor& f) {
  Script::Fields(f);
  f("cellTemplate", cellTemplate, Optional);
  f("cellTemplateAsset", cellTemplateAsset, Optional);
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("padding", padding);
  f("axis", axis_, {"Vertical", "Horizontal"});
  f("constraintCount", constraintCount);
}

void RecyclingGridView::Awake() {
  JoinLayoutPass(this);
  // The live template is only a pattern to copy and must not show up among the cells.
  if (GameObject* tpl = cellTemplate.get()) tpl->SetActive(false);
}

void RecyclingGridView::OnDestroy() {
  // The tween's callbacks hold a pointer to this view, so it must not run on after the view is
  // gone.
  if (scrollTween_) scrollTween_->Kill(false);
}

ScrollRect* RecyclingGridView::scrollRect() const {
  return gameObject()->GetComponent<ScrollRect>();
}

GameObject* RecyclingGridView::CellAt(int index) const {
  const auto it = visible_.find(index);
  return it == visible_.end() ? nullptr : it->second.get();
}

Vec2 RecyclingGridView::ResolvedCellSize() {
  // A fixed size needs both axes above zero; (100, 0) is measured from the template on both axes.
  if (cellSize.x > 0 && cellSize.y > 0) return cellSize;
  if (const GameObject* tpl = cellTemplate.get()) return MeasureCell(*tpl);
  // A template asset is measured on a copy, which then waits in the pool.
  for (const Ref<GameObject>& cell : pool_) {
    if (cell) return MeasureCell(*cell);
  }
  for (const auto& [index, cell] : visible_) {
    if (cell) return MeasureCell(*cell);
  }
  if (GameObject* cell = TakeCell()) {
    pool_.emplace_back(cell);
    return MeasureCell(*cell);
  }
  return {};
}

int RecyclingGridView::CellsPerLine() {
  if (constraintCount > 0) return constraintCount;
  const int a = across();
  const ScrollRect* scroll = scrollRect();
  // A line of n cells has n - 1 gaps, so one spacing is added to the room before dividing by the
  // step. Example: a width of 320, cells of 100 and a spacing of 10 give 330 / 110 = 3 cells. The
  // tolerance in the division keeps an exact fit from losing a cell to rounding.
  const float room = (scroll ? AxisOf(scroll->viewRect().rect().size(), a) : 0) -
                     float(a == 0 ? padding.horizontal() : padding.vertical()) + AxisOf(spacing, a);
  const float step = Step(a);
  if (step <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((room + kTouch) / step)));
}

int RecyclingGridView::LineCount() {
  const int perLine = CellsPerLine();
  // Rounds up, so a part-filled line counts: 10 items at 3 per line make 12 / 3 = 4 lines, and no
  // items make 0.
  return (count_ + perLine - 1) / perLine;
}

float RecyclingGridView::ContentLength() {
  const int a = along();
  const int lines = LineCount();
  const float pad = float(a == 0 ? padding.horizontal() : padding.vertical());
  // Without lines there are no gaps either; the formula below would subtract one spacing.
  if (lines == 0) return pad;
  return pad + float(lines) * AxisOf(ResolvedCellSize(), a) + float(lines - 1) * AxisOf(spacing, a);
}

float RecyclingGridView::ViewLength() const {
  const ScrollRect* scroll = scrollRect();
  const RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return 0;
  const RectTransform& view = scroll->viewRect();
  const Rect r = view.rect();
  // The viewport's corners are taken into the content's space, so a scaled content gives a length
  // that compares directly with cell sizes and spacing.
  const Vec2 lo = content->InverseTransformPoint(view.TransformPoint(r.min()));
  const Vec2 hi = content->InverseTransformPoint(view.TransformPoint(r.max()));
  return std::abs(AxisOf(hi - lo, along()));
}

float RecyclingGridView::Scrolled() const {
  const ScrollRect* scroll = scrollRect();
  const RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return 0;
  const RectTransform& view = scroll->viewRect();
  const Rect viewRect = view.rect();
  const Rect contentRect = content->rect();
  if (axis_ == Axis::Vertical) {
    const Vec2 viewTop = content->InverseTransformPoint(view.TransformPoint(viewRect.max()));
    // Y points up, so the start edge is the content's top. A content top at 0 with the viewport's
    // top at -150 is scrolled by 150; content pulled down past its start gives a negative value.
    return contentRect.max().y - viewTop.y;
  }
  const Vec2 viewLeft = content->InverseTransformPoint(view.TransformPoint(viewRect.min()));
  return viewLeft.x - contentRect.x;
}

void RecyclingGridView::SetScrolled(float scrolled) {
  const ScrollRect* scroll = scrollRect();
  RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  // Only the difference is applied, scaled from content units to the parent's units that the
  // anchored position uses. Scrolling forward moves a vertical content up and a horizontal one
  // left, hence the opposite signs.
  const float delta = scrolled - Scrolled();
  Vec2 position = content->anchoredPosition();
  if (axis_ == Axis::Vertical) {
    position.y += delta * content->localScale().y;
  } else {
    position.x -= delta * content->localScale().x;
  }
  content->set_anchoredPosition(position);
}

void RecyclingGridView::ShapeContent() {
  const ScrollRect* scroll = scrollRect();
  RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!content) return;
  const bool vertical = axis_ == Axis::Vertical;
  const Vec2 anchorMin = vertical ? Vec2{0, 1} : Vec2{0, 0};
  const Vec2 anchorMax = vertical ? Vec2{1, 1} : Vec2{0, 1};
  const Vec2 pivot = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
  // Runs only when something differs: resetting the position on every refresh would undo the
  // user's scrolling.
  if (content->anchorMin() != anchorMin || content->anchorMax() != anchorMax ||
      content->pivot() != pivot) {
    content->set_anchorMin(anchorMin);
    content->set_anchorMax(anchorMax);
    content->set_pivot(pivot);
    content->set_anchoredPosition({});
    Vec2 size = content->sizeDelta();
    // With anchors stretched across the parent, a delta of 0 makes the content exactly as wide (or
    // high) as the parent.
    SetAxisOf(size, across(), 0);
    content->set_sizeDelta(size);
  }
  // The pivot lies on the start edge, so a new length extends the far end and leaves the scroll
  // position alone.
  LayoutUtility::SetSizeWithCurrentAnchors(*content, along(), ContentLength());
}

RecyclingGridView::Span RecyclingGridView::VisibleSpan() {
  const float view = ViewLength();
  // An empty span makes Refresh pool every shown cell.
  if (count_ <= 0 || view <= 0) return {};
  const int a = along();
  const float step = Step(a);
  const float cell = AxisOf(ResolvedCellSize(), a);
  const float start = float(a == 0 ? padding.left : padding.top);
  const float scrolled = Scrolled();
  const int lines = LineCount();
  int first = 0, last = lines - 1;
  if (step > 0) {
    first = static_cast<int>(std::floor((scrolled - start - cell + kTouch) / step)) + 1;
    last = static_cast<int>(std::ceil((scrolled + view - start - kTouch) / step)) - 1;
  }
  first = std::max(first, 0);
  last = std::min(last, lines - 1);
  if (first > last) return {};
  const int perLine = CellsPerLine();
  return {first * perLine, std::min(count_, (last + 1) * perLine)};
}

void RecyclingGridView::Place(GameObject& cell, int index) {
  const int perLine = CellsPerLine();
  const int line = index / perLine, slot = index % perLine;
  const Vec2 size = ResolvedCellSize();
  const bool vertical = axis_ == Axis::Vertical;
  const float left = float(padding.left) + float(vertical ? slot : line) * Step(0);
  const float top = float(padding.top) + float(vertical ? line : slot) * Step(1);
  RectTransform& t = cell.transform();
  t.set_anchorMin({0, 1});
  t.set_anchorMax({0, 1});
  t.set_sizeDelta(size);
  // The anchor is the content's top left corner, but the position refers to the cell's pivot. A
  // 100 by 50 cell with a centred pivot at left 0, top 0 goes to (50, -25).
  t.set_anchoredPosition({left + size.x * t.pivot().x, -(top + size.y * (1 - t.pivot().y))});
}

GameObject* RecyclingGridView::TakeCell() {
  while (!pool_.empty()) {
    GameObject* cell = pool_.back().get();
    pool_.pop_back();
    // Cells destroyed while pooled leave empty references, which are dropped here.
    if (cell) return cell;
  }
  const ScrollRect* scroll = scrollRect();
  RectTransform* content = scroll ? scroll->content.get() : nullptr;
  GameObject* made = nullptr;
  // The asset is used when both kinds of template are set.
  if (content && cellTemplateAsset) {
    made = Instantiate(*cellTemplateAsset, content);
  } else if (content && cellTemplate) {
    made = Instantiate(*cellTemplate, content);
  }
  // Refresh comes back here each frame, so the error is logged once per view.
  if (!made && !reportedNoTemplate_) {
    reportedNoTemplate_ = true;
    Log::Error("RecyclingGridView on " + gameObject()->path() +
               ": no cell template or no scroll content to make cells in");
  }
  // A new cell stays hidden until Refresh has placed it.
  if (made) made->SetActive(false);
  return made;
}

void RecyclingGridView::Bind(GameObject& cell, int index) {
  if (source_) GuardedHook("cell fill", *this, [&] { source_->Bind(cell, index); });
}

void RecyclingGridView::Refresh(bool rebindAll) {
  // A fill that reloads or refreshes the view runs again after this pass, not inside it.
  if (refreshing_) {
    refreshAgain_ = true;
    // Once one nested call asks for a full refill, later ones that do not ask cannot cancel it.
    rebindAgain_ = rebindAgain_ || rebindAll;
    return;
  }
  refreshing_ = true;
  // The limit stops a fill that asks for another refresh every time from looping forever.
  for (int pass = 0; pass < 4; ++pass) {
    refreshAgain_ = rebindAgain_ = false;
    if (GameObject* tpl = cellTemplate.get(); tpl && tpl->activeSelf()) tpl->SetActive(false);
    ShapeContent();
    const Span span = VisibleSpan();
    for (auto it = visible_.begin(); it != visible_.end();) {
      GameObject* cell = it->second.get();
      // Entries whose cell was destroyed elsewhere fail this test too, which frees their index for
      // another cell.
      if (cell && it->first >= span.first && it->first < span.end) {
        ++it;
        continue;
      }
      if (cell) {
        cell->SetActive(false);
        pool_.emplace_back(cell);
      }
      it = visible_.erase(it);
    }
    for (int i = span.first; i < span.end; ++i) {
      if (GameObject* shown = CellAt(i)) {
        // Shown cells are placed again because the cell size, spacing or padding may have changed
        // since the last pass.
        Place(*shown, i);
        if (rebindAll) Bind(*shown, i);
        continue;
      }
      GameObject* cell = TakeCell();
      // If no cell can be had for this index, the rest of the span would fare no better.
      if (!cell) break;
      Place(*cell, i);
      cell->SetActive(true);
      // Entered before the fill, so that CellAt already finds the cell from inside Bind.
      visible_[i] = cell;
      // Filled even without rebindAll, since a pooled cell may still show another item.
      Bind(*cell, i);
    }
    if (!refreshAgain_) break;
    rebindAll = rebindAgain_;
  }
  refreshing_ = false;
}

void RecyclingGridView::ReloadData() {
  int fresh = 0;
  // The result is assigned only once Count has returned, so a call that throws leaves the view
  // with 0 items.
  if (source_) GuardedHook("cell count", *this, [&] { fresh = std::max(0, source_->Count()); });
  count_ = fresh;
  ShapeContent();
  const float end = std::max(0.f, ContentLength() - ViewLength());
  const float scrolled = Scrolled();
  // A position still in range is left untouched. Example: if the content shrinks to 500 with a
  // view of 300, the end is 200, and a scroll of 400 moves back to 200.
  if (scrolled > end || scrolled < 0) SetScrolled(std::clamp(scrolled, 0.f, end));
  Refresh(true);
}

void RecyclingGridView::RefreshVisible() {
  Refresh(true);
}

void RecyclingGridView::ScrollToIndex(int index, float duration, float viewportRatio) {
  StopMovement();
  if (count_ <= 0) return;
  index = std::clamp(index, 0, count_ - 1);
  const int a = along();
  const int line = index / CellsPerLine();
  const float start = float(a == 0 ? padding.left : padding.top) + float(line) * Step(a);
  const float cell = AxisOf(ResolvedCellSize(), a);
  const float view = ViewLength();
  const float end = std::max(0.f, ContentLength() - view);
  // Example: an item starting at 550 with size 100, a view of 300 and a ratio of 0.5 give 550 -
  // 100 = 450, which puts the item's middle, 600, at the viewport's middle.
  const float target = std::clamp(start + (cell - view) * viewportRatio, 0.f, end);
  if (duration <= 0) {
    SetScrolled(target);
    // Brings in the cells at the new position now instead of at the next layout pass.
    Refresh(false);
    return;
  }
  // Unscaled, like the scroll view's own movement: a paused game still scrolls its lists.
  scrollTween_ =
      tw::To([this] { return Scrolled(); }, [this](float s) { SetScrolled(s); }, target, duration);
  scrollTween_->SetUpdate(TimeMode::Unscaled).SetTarget(this);
}

void RecyclingGridView::StopMovement() {
  if (scrollTween_) scrollTween_->Kill(false);
  scrollTween_.reset();
  if (ScrollRect* scroll = scrollRect()) scroll->StopMovement();
}

void RecyclingGridView::SetAxis(bool horizontal) {
  // Must come before the axis changes, because a running tween reads and writes the position along
  // the current axis.
  StopMovement();
  axis_ = horizontal ? Axis::Horizontal : Axis::Vertical;
  if (ScrollRect* scroll = scrollRect()) {
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
  }
  ShapeContent();
  // ShapeContent resets the position only when the anchors change, so this also covers a call that
  // keeps the axis.
  SetScrolled(0);
  Refresh(true);
}

}  // namespace rt
