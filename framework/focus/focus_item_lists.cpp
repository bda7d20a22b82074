/*
 * Resolves a move for items that carry a list per direction. Both Get versions let Fixed answer
 * first, then pick the list by the numeric value of the direction. An item that returns itself
 * tells the manager's Move that the focus stays.
 */
#include "framework/focus/focus_item_lists.h"

#include <algorithm>

namespace xq::ZPlugin::Focus {

FocusItem* FocusItemMulti::Get(FocusDirType dir, const FocusItems& list) {
  if (FocusItem* fixed = Fixed(dir, true)) return fixed;
  // The order must match FocusDirType, Left 0 to Down 3: Up has the value 2 and so picks Ups.
  const FocusItemRefs* lists[] = {&Lefts, &Rights, &Ups, &Downs};
  const FocusItemRefs& candidates = *lists[static_cast<int>(dir)];
  if (candidates.empty()) return FocusItem::Get(dir, list);
  ReleaseFirst();
  for (const auto& candidate : candidates) {
    if (candidate && candidate->IsActive()) return candidate.get();
  }
  return this;
}

void FocusItemMulti::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("Lefts", Lefts);
  f("Rights", Rights);
  f("Ups", Ups);
  f("Downs", Downs);
}

FocusItem* FocusItemWithExcept::Get(FocusDirType dir, const FocusItems& list) {
  if (FocusItem* fixed = Fixed(dir, false)) return fixed;
  const FocusItemRefs* lists[] = {&LeftExcept, &RightExcept, &UpExcept, &DownExcept};
  const FocusItemRefs& except = *lists[static_cast<int>(dir)];
  FocusItems kept;
  for (FocusItem* item : list) {
    if (std::find(except.begin(), except.end(), item) == except.end()) kept.push_back(item);
  }
  // The exceptions were dropped beforehand, so Search cannot settle on one and hide the next best
  // item.
  FocusItem* found = Search(UnitOf(dir), kept);
  ReleaseFirst();
  return found ? found : this;
}

void FocusItemWithExcept::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("LeftExcept", LeftExcept);
  f("RightExcept", RightExcept);
  f("UpExcept", UpExcept);
  f("DownExcept", DownExcept);
}

}  // namespace xq::ZPlugin::Focus
