/*
 * Feeds a shared list of data items to a recycling grid view by acting as its data source: Count
 * gives the number of cells and Bind fills one of them. Awake prepares the scroll view and the
 * cell template, then registers this object and loads. SetDatas and ClearActive change what Count
 * reports and then reload the grid. The grid is looked up anew for each call, and the calls that
 * pass on to it do nothing when there is none.
 */
#include "framework/ui/widgets/simple_scroller.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_element.h"
#include "runtime/ui/rect_mask_2d.h"
#include "runtime/ui/scroll_rect.h"

namespace xq {

void SimpleScroller::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("__AUTO_ITEM_SIZE", autoItemSize);
}

rt::RecyclingGridView* SimpleScroller::grid() const {
  return gameObject()->GetComponent<rt::RecyclingGridView>();
}

void SimpleScroller::Awake() {
  auto* scroll = gameObject()->GetOrAddComponent<rt::ScrollRect>();
  EnsureViewportAndContent(*scroll);
  rt::RecyclingGridView* view = gameObject()->GetOrAddComponent<rt::RecyclingGridView>();
  // The template has to be hidden and sized before the first reload, since cells are copies of it.
  PrepareTemplate(*view);
  view->SetDataSource(this);
  view->ReloadData();
}

void SimpleScroller::OnDestroy() {
  // The grid was given a plain pointer to this object, which must not outlive it.
  if (rt::RecyclingGridView* view = grid()) view->SetDataSource(nullptr);
}

void SimpleScroller::PrepareTemplate(rt::RecyclingGridView& view) {
  rt::GameObject* tpl = view.cellTemplate.get();
  if (!tpl) return;
  tpl->SetActive(false);
  auto* element = tpl->GetOrAddComponent<rt::LayoutElement>();
  if (autoItemSize) {
    const rt::RectTransform& t = tpl->transform();
    // A template 200 wide at scale 0.5 asks for a width of 100.
    element->set_preferredWidth(t.rect().width * t.localScale().x);
    element->set_preferredHeight(t.rect().height * t.localScale().y);
  }
}

void SimpleScroller::EnsureViewportAndContent(rt::ScrollRect& scroll) {
  if (!scroll.viewport) {
    rt::GameObject* viewport = rt::GameObject::Create("ViewPort", scroll.transform());
    viewport->transform().Stretch();
    viewport->AddComponent<rt::RectMask2D>();
    scroll.viewport = &viewport->transform();
  }
  // Comes after the viewport step, because the viewport is the new content's parent.
  if (!scroll.content) {
    rt::GameObject* content = rt::GameObject::Create("Content", scroll.viewport.get());
    scroll.content = &content->transform();
  }
}

void SimpleScroller::SetDatas(std::shared_ptr<IDataList> list) {
  rt::RecyclingGridView* view = grid();
  // Makes Count report 0 while the old list is still held, so the first reload empties the grid.
  cleared_ = true;
  if (view) view->ReloadData();  // empty first, so every shown cell is filled afresh
  data_ = std::move(list);
  cleared_ = false;
  if (view) view->ReloadData();
}

void SimpleScroller::ClearActive() {
  // The list is kept and only hidden from Count; the next SetDatas lifts the flag.
  cleared_ = true;
  if (rt::RecyclingGridView* view = grid()) view->ReloadData();
}

int SimpleScroller::Count() const {
  if (cleared_ || !data_) return 0;
  return data_->Count();
}

void SimpleScroller::Bind(rt::GameObject& cellRoot, int index) {
  // The caller shares the list and can have shrunk it since the last reload, so the index is
  // checked against its present length.
  if (!data_ || index >= data_->Count()) return;
  const SimpleViewHolder holder{&cellRoot, index, cellRoot.GetComponent<rt::LayoutElement>()};
  const std::any item = data_->At(index);
  for (ISimpleCellFill* cell : cellRoot.GetComponentsInChildren<ISimpleCellFill>(true)) {
    // ISimpleCellFill does not derive from Component, so a cross-cast is needed to get the
    // component that GuardedHook takes.
    auto* component = dynamic_cast<rt::Component*>(cell);
    rt::GuardedHook("UpdateCell", *component, [&] { cell->UpdateCell(holder, item); });
  }
}

void SimpleScroller::RefreshVisible() {
  if (rt::RecyclingGridView* view = grid()) view->RefreshVisible();
}

void SimpleScroller::StopMovement() {
  if (rt::RecyclingGridView* view = grid()) view->StopMovement();
}

void SimpleScroller::ScrollToIndex(int index, float duration, float viewportRatio) {
  if (rt::RecyclingGridView* view = grid()) view->ScrollToIndex(index, duration, viewportRatio);
}

void SimpleScroller::SetHorizontal(bool horizontal) {
  if (rt::RecyclingGridView* view = grid()) view->SetAxis(horizontal);
}

}  // namespace xq
