#pragma once
// Focus items whose moves are narrowed by lists: fixed candidates per direction, or candidates
// the search must never choose.
#include <vector>

#include "framework/focus/focus_item.h"

namespace xq::ZPlugin::Focus {

using FocusItemRefs = std::vector<rt::Ref<FocusItem>>;

// Moves to the first active item of the direction's list; with none active the focus stays.
// An empty list leaves the move to the search.
class FocusItemMulti : public FocusItem {
  RT_COMPONENT(FocusItemMulti, FocusItem)

 public:
  FocusItemRefs Lefts, Rights, Ups, Downs;

  FocusItem* Get(FocusDirType dir, const FocusItems& list) override;
  void Fields(rt::FieldVisitor& f) override;
};

// Searches without the direction's exceptions.
class FocusItemWithExcept : public FocusItem {
  RT_COMPONENT(FocusItemWithExcept, FocusItem)

 public:
  FocusItemRefs LeftExcept, RightExcept, UpExcept, DownExcept;

  FocusItem* Get(FocusDirType dir, const FocusItems& list) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq::ZPlugin::Focus
