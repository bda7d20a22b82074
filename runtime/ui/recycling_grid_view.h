#pragma once
// A long list or grid that makes only the cells it shows. It sits on a ScrollRect's object and
// lays out the scroll view's content as a grid of `count` equal cells; as the content moves it
// works out which indices the viewport shows, keeps one cell object (a copy of the cell
// template) per shown index, and hands cells that scroll out to the indices that scroll in,
// asking the data source to fill each cell it gives an index.
//
// - Axis: Vertical scrolls down through rows `constraintCount` cells wide (0: as many as fit
//   the viewport's width); Horizontal scrolls right through columns `constraintCount` cells
//   high. The content is anchored to the viewport's start edge (top or left) and stretched
//   across it; the grid sets its anchors, pivot and length.
// - Cell size: `cellSize`, or when zero the template's layout element's preferred size, or
//   the template's size times its scale.
// - The count is read from the data source by ReloadData only; layout and cell filling run in
//   the frame's layout pass (and at once in ReloadData, RefreshVisible, SetAxis).
// - A cell is filled (Bind) after it is placed and shown; hidden cells wait in a pool under
//   the content. Filling is an exception boundary.

#include <map>
#include <memory>
#include <vector>

#include "runtime/anim/tween.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/layout/layout_interfaces.h"
#include "runtime/ui/layout/layout_utility.h"
#include "runtime/ui/layout/rect_offset.h"

namespace rt {

class GameObject;
class RectTransform;
class ScrollRect;
class Template;

class IGridDataSource {
 public:
  virtual ~IGridDataSource() = default;
  virtual int Count() const = 0;
  // Fills `cellRoot` (a copy of the cell template) for item `index`.
  virtual void Bind(GameObject& cellRoot, int index) = 0;
};

class RecyclingGridView : public Script, public ILayoutController {
  RT_COMPONENT(RecyclingGridView, Script)

 public:
  enum class Axis { Vertical, Horizontal };

  // The cell to copy: a live object (hidden when the view wakes), or a template asset.
  Ref<GameObject> cellTemplate;
  std::shared_ptr<Template> cellTemplateAsset;
  Vec2 cellSize{};
  Vec2 spacing{};
  RectOffset padding;
  int constraintCount = 0;

  Axis axis() const { return axis_; }
  // Switches the scrolling direction, puts the content back at its start and fills the cells
  // anew.
  void SetAxis(bool horizontal);

  // Not owned; it must outlive the view or be replaced (nullptr: no cells).
  void SetDataSource(IGridDataSource* source) { source_ = source; }
  // Reads the count again, keeps the content's position inside the new length, and fills
  // every shown cell again.
  void ReloadData();
  // Fills the shown cells again.
  void RefreshVisible();
  // Moves the content so that item `index` sits at `viewportRatio` of the viewport (0: its
  // start edge at the viewport's start edge; 1: its end edge at the viewport's end edge) in
  // `duration` seconds of unscaled time (at once for 0 or less), within the content's ends.
  void ScrollToIndex(int index, float duration, float viewportRatio);
  // Stops a scroll started by ScrollToIndex and the scroll view's glide.
  void StopMovement();

  int count() const { return count_; }
  // The cell showing `index`, or nullptr.
  GameObject* CellAt(int index) const;
  // Cells made so far, shown or pooled.
  int cellCount() const { return static_cast<int>(visible_.size() + pool_.size()); }
  ScrollRect* scrollRect() const;
  // The size cells are laid out at.
  Vec2 ResolvedCellSize();

  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override { Refresh(false); }

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Span {
    int first = 0, end = 0;  // item indices [first, end)
  };

  int along() const { return axis_ == Axis::Vertical ? 1 : 0; }
  int across() const { return 1 - along(); }
  // Cells in one row (vertical) or column (horizontal).
  int CellsPerLine();
  int LineCount();
  float Step(int a) { return AxisOf(ResolvedCellSize(), a) + AxisOf(spacing, a); }
  float ContentLength();
  float ViewLength() const;
  // How far the content has scrolled from its start, in content units.
  float Scrolled() const;
  void SetScrolled(float scrolled);
  // Anchors the content to the start edge; when that changes it, puts it back at its start.
  void ShapeContent();
  Span VisibleSpan();
  void Place(GameObject& cell, int index);
  GameObject* TakeCell();
  void Refresh(bool rebindAll);
  void Bind(GameObject& cell, int index);

  Axis axis_ = Axis::Vertical;
  IGridDataSource* source_ = nullptr;
  int count_ = 0;
  std::map<int, Ref<GameObject>> visible_;
  std::vector<Ref<GameObject>> pool_;
  tw::Handle scrollTween_;
  bool refreshing_ = false;
  bool refreshAgain_ = false, rebindAgain_ = false;
  bool reportedNoTemplate_ = false;
};

}  // namespace rt
