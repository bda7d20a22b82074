#pragma once
// The recycling list every long list is built on: a grid of cells over a list of data items,
// on a scroll view's object with a RecyclingGridView. It holds the caller's list itself (not
// a copy), so a change to the list shows after RefreshVisible (or SetDatas again). Each cell
// is a copy of the grid's cell template; filling one calls UpdateCell on every ISimpleCellFill
// under it with the holder (item index, cell root, its layout element) and the item.
//
// When created it hides the cell template and gives it a layout element when it has none;
// with autoItemSize ("__AUTO_ITEM_SIZE") the element's preferred size becomes the template's
// size times its scale; a scroll view without a viewport gets a stretched "ViewPort" child,
// and one without content a "Content" child under the viewport.

#include <any>
#include <memory>
#include <vector>

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/recycling_grid_view.h"

namespace rt {
class LayoutElement;
class ScrollRect;
}  // namespace rt

namespace xq {

// A list of data items seen without its type: At gives a pointer to the element (T*) in an
// std::any.
class IDataList {
 public:
  virtual ~IDataList() = default;
  virtual int Count() const = 0;
  virtual std::any At(int index) const = 0;
};

// The caller's vector, shared.
template <class T>
class VectorDataList final : public IDataList {
 public:
  explicit VectorDataList(std::shared_ptr<std::vector<T>> items) : items_(std::move(items)) {}
  int Count() const override { return items_ ? static_cast<int>(items_->size()) : 0; }
  std::any At(int index) const override { return &(*items_)[static_cast<std::size_t>(index)]; }
  const std::shared_ptr<std::vector<T>>& items() const { return items_; }

 private:
  std::shared_ptr<std::vector<T>> items_;
};

struct SimpleViewHolder {
  rt::GameObject* root = nullptr;  // the cell
  int itemIndex = 0;               // the position of its item in the list
  rt::LayoutElement* layoutElement = nullptr;
};

// What a list's fill reaches under a cell: every component with this interface gets the holder
// and the item, so a component that is not a cell view (a focus item) can learn its index.
class ISimpleCellFill {
 public:
  virtual ~ISimpleCellFill() = default;
  virtual void UpdateCell(const SimpleViewHolder& holder, const std::any& data) = 0;
};

// The base of every list cell: UpdateCell fills it from its item (a T* in an std::any).
class SimpleCellView : public rt::Script, public ISimpleCellFill {
 public:
  void UpdateCell(const SimpleViewHolder& /*holder*/, const std::any& /*data*/) override {}
};

class SimpleScroller : public rt::Script, public rt::IGridDataSource {
  RT_COMPONENT(SimpleScroller, rt::Script)

 public:
  bool autoItemSize = false;

  // Empties the view, keeps `list` and shows its items (the list object itself, not a copy).
  void SetDatas(std::shared_ptr<IDataList> list);
  template <class T>
  void SetDatas(std::shared_ptr<std::vector<T>> items) {
    SetDatas(std::make_shared<VectorDataList<T>>(std::move(items)));
  }
  // Shows no cells; Data stays as it was.
  void ClearActive();
  // The list shown, or none before the first SetDatas.
  const std::shared_ptr<IDataList>& Data() const { return data_; }

  // Fills the shown cells again from their items.
  void RefreshVisible();
  void StopMovement();
  void ScrollToIndex(int index, float duration, float viewportRatio);
  // Switches the grid to horizontal (or back) and starts again from the first item.
  void SetHorizontal(bool horizontal);

  rt::RecyclingGridView* grid() const;

  int Count() const override;
  void Bind(rt::GameObject& cellRoot, int index) override;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PrepareTemplate(rt::RecyclingGridView& grid);
  static void EnsureViewportAndContent(rt::ScrollRect& scroll);

  std::shared_ptr<IDataList> data_;
  bool cleared_ = false;
};

}  // namespace xq
