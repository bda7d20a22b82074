#pragma once
// Focus items inside scrolled content, which bring the focused control into view: an entry of
// a long list kept near the middle of the game area, a cell of a recycling list centred in its
// viewport, and a control of a plain scroll view moved just inside the viewport.
#include <any>

#include "framework/focus/focus_item.h"
#include "framework/ui/widgets/simple_scroller.h"

namespace rt {
class ScrollRect;
}

namespace xq::ZPlugin::Focus {

// Replaces the base focus behaviour (no OnGetFocus): an entry more than closeContentEdge from
// the content's origin pulls the content toward putting it mid-screen, for updateTime.
class ScrollFocusItem : public FocusItem {
  RT_COMPONENT(ScrollFocusItem, FocusItem)

 public:
  rt::Ref<rt::RectTransform> contentRect;
  float targetY = 0;
  bool isMove = false;
  float updateTime = 0.2f;
  float timer = 0;
  float closeContentEdge = 320;

  void OnFocused() override;
  void OnLostFocuse() override;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;
};

// A cell of a recycling list: the list's fill gives it its index, and the focus asks the list
// to centre that index (again one frame later, once the cells are laid out).
class FocusListCellItem : public FocusItem, public ISimpleCellFill {
  RT_COMPONENT(FocusListCellItem, FocusItem)

 public:
  static constexpr float kScrollTime = 0.15f;

  int index = 0;
  rt::Ref<SimpleScroller> scroller;

  void UpdateCell(const SimpleViewHolder& holder, const std::any& data) override;
  void OnFocused() override;

 protected:
  void Start() override;
};

// Margins added to the edges of the scroll view elements below it.
class FocusScrollViewFix : public rt::Behaviour {
  RT_COMPONENT(FocusScrollViewFix, rt::Behaviour)

 public:
  rt::Ref<rt::RectTransform> mRect;

  float LeftX() const;
  float RightX() const;
  float BottomY() const;
  float TopY() const;
  void Fields(rt::FieldVisitor& f) override { f("mRect", mRect, rt::Optional); }

 private:
  const rt::RectTransform& Rect() const;
};

// An element of a plain scroll view's content that can be scrolled into the viewport.
class FocusScrollViewItem : public rt::Script {
  RT_COMPONENT(FocusScrollViewItem, rt::Script)

 public:
  static constexpr float kGlideRate = 8;

  rt::Ref<rt::RectTransform> mRect;
  rt::Ref<rt::RectTransform> mViewRect;
  rt::Ref<rt::ScrollRect> mView;
  rt::Ref<FocusScrollViewFix> mViewFix;
  float offsetX = 0, offsetY = 0;
  rt::Vec3 targetPos{};
  bool IsCanMove = false;

  // Sets the content's target so that the element lies inside the viewport.
  void UpdateTarget();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;
};

// A control of a plain scroll view: its search prefers its fellow buttons of the same row or
// column, and its focus scrolls its element into view.
class FocusScrollViewButton : public FocusItem {
  RT_COMPONENT(FocusScrollViewButton, FocusItem)

 public:
  static constexpr float kLeastDot = 0.45f;
  static constexpr float kRowBonus = 1000;

  rt::Ref<FocusScrollViewItem> mItem;

  FocusItem* Search(rt::Vec2 dir, const FocusItems& list) override;
  void OnFocused() override;
  void OnLostFocuse() override;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;

 private:
  float Bonus(FocusItem& candidate, float dot) const;
};

}  // namespace xq::ZPlugin::Focus
