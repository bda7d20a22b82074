/*
 * Registers focusable items with the manager and works out which item a direction leads to.
 * Enabling holds the manager's refresh back through canUpdate until the item has registered two
 * frames later, and disabling cancels a pending registration. Get first asks Fixed for a blocked
 * side or a preset neighbour, and only then lets SearchWith score the list by distance, alignment
 * and root. The first-focus mark lives in FirstFocus and, for traced items, also in the manager
 * under the path from EncodeString.
 */
#include "framework/focus/focus_item.h"

#include <algorithm>
#include <cmath>

#include "framework/focus/focus_manager.h"
#include "framework/ui/widgets/ui_grey.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/execute_events.h"
#include "runtime/ui/image.h"

namespace xq::ZPlugin::Focus {
namespace {

// The empty string is static because the function returns a reference.
const std::string& NameOf(const rt::RectTransform* node) {
  static const std::string none;
  return node ? node->gameObject()->name() : none;
}

void ClearSelection() {
  rt::World::Get().Extension<rt::EventSystem>().SetSelectedGameObject(nullptr);
}

}  // namespace

rt::Vec2 UnitOf(FocusDirType dir) {
  // The rows are indexed by the enumerator's value, so they must stay in the order of
  // FocusDirType.
  constexpr rt::Vec2 units[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  return units[static_cast<int>(dir)];
}

void SendClick(rt::GameObject* go) {
  if (!go) return;
  rt::PointerEventData data;
  rt::ExecuteEvents::Execute<rt::IPointerClickHandler>(go, data);
}

void FocusItem::Fields(rt::FieldVisitor& f) {
  f("ForceFirstFocus", ForceFirstFocus);
  f("FirstFocus", FirstFocus);
  f("TraceFirstFocus", TraceFirstFocus);
  f("Root", Root, rt::Optional);
  f("Target", Target, rt::Optional);
  f("OffsetPos", OffsetPos);
  f("ForceFocusPos", ForceFocusPos, rt::Optional);
  f("IsShowEffect", IsShowEffect);
  f("UseLerpEffect", UseLerpEffect);
  f("IgnoreAlpha", IgnoreAlpha);
  f("DisWeight", DisWeight);
  f("AngleWeight", AngleWeight);
  f("RootWeight", RootWeight);
  f("Dot", Dot);
  f("DisableLeft", DisableLeft);
  f("Left", Left, rt::Optional);
  f("DisableRight", DisableRight);
  f("Right", Right, rt::Optional);
  f("DisableUp", DisableUp);
  f("Up", Up, rt::Optional);
  f("DisableDown", DisableDown);
  f("Down", Down, rt::Optional);
  f("OnLoseFocus", OnLoseFocus);
  f("OnGetFocus", OnGetFocus);
  f("isActive", isActive_);
}

void FocusItem::OnEnable() {
  if (!NavigationOn()) return;
  FocusManager::Ins()->canUpdate = false;
  registering_ = StartRoutine(RegisterLater());
  // The id guards against adding a second listener; it returns to 0 when the item is disabled or
  // destroyed.
  if (!sceneListener_) {
    sceneListener_ = rt::World::Get().AddSceneLoadedListener([this](rt::Scene&) {
      if (isActiveAndEnabled() && NavigationOn())
        FocusManager::Ins()->RegisterItem(FindRoot(), this);
    });
  }
}

rt::Routine FocusItem::RegisterLater() {
  co_await rt::Frames{2};
  // Cleared before registering, so that a later OnDisable does not take this routine for one still
  // waiting.
  registering_ = {};
  if (!NavigationOn()) co_return;
  FocusManager* manager = FocusManager::Ins();
  // The callback captures the manager and not the item, so it does not need the item to be alive
  // when it runs.
  manager->RegisterItem(FindRoot(), this, [manager] { manager->canUpdate = true; });
}

void FocusItem::OnDisable() {
  StopSceneListener();
  if (registering_) {
    // Gone before it registered: the refresh it held back may run again.
    StopRoutine(registering_);
    registering_ = {};
    if (FocusManager* manager = FocusManager::Current()) manager->canUpdate = true;
  }
  if (NavigationOn()) FocusManager::Ins()->UnRegister(Root.get(), this);
}

void FocusItem::OnDestroy() {
  StopSceneListener();
}

void FocusItem::StopSceneListener() {
  if (!sceneListener_) return;
  // At shutdown the world may already be gone; the id is reset either way, which makes a second
  // call do nothing.
  if (rt::World* world = rt::World::Current()) world->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

FocusRoot* FocusItem::FindRoot() {
  // A Root that is already set wins, so moving the item under another parent does not change its
  // root.
  if (!Root) Root = gameObject()->GetComponentInParent<FocusRoot>(true);
  return Root.get();
}

// Tells whether the item can take the focus. IgnoreAlpha lifts both transparency tests, but not
// the raycast and grey ones. An item with neither an image nor a canvas group needs only the first
// line's conditions.
bool FocusItem::IsActive() const {
  if (!isActive_ || destroyed() || !isActiveAndEnabled()) return false;
  const rt::GameObject* go = gameObject();
  if (const auto* image = go->GetComponent<rt::Image>()) {
    if (!image->raycastTarget() || UiGrey::IsGrey(*image)) return false;
    if (!IgnoreAlpha && image->color().a <= 0) return false;
  }
  if (!IgnoreAlpha) {
    if (const auto* group = go->GetComponent<rt::CanvasGroup>(); group && group->alpha <= 0) {
      return false;
    }
  }
  return true;
}

// Returns this item when the side is disabled, which wins over a set neighbour, the neighbour when
// it is active, and null when the caller has to search.
FocusItem* FocusItem::Fixed(FocusDirType dir, bool releaseFirst) {
  bool blocked = false;
  FocusItem* neighbour = nullptr;
  switch (dir) {
    case FocusDirType::Left:
      blocked = DisableLeft, neighbour = Left.get();
      break;
    case FocusDirType::Right:
      blocked = DisableRight, neighbour = Right.get();
      break;
    case FocusDirType::Up:
      blocked = DisableUp, neighbour = Up.get();
      break;
    case FocusDirType::Down:
      blocked = DisableDown, neighbour = Down.get();
      break;
  }
  if (blocked) return this;
  if (neighbour && neighbour->IsActive()) {
    if (releaseFirst) ReleaseFirst();
    return neighbour;
  }
  return nullptr;
}

FocusItem* FocusItem::Get(FocusDirType dir, const FocusItems& list) {
  if (FocusItem* fixed = Fixed(dir, true)) return fixed;
  FocusItem* found = Search(UnitOf(dir), list);
  // The mark is dropped even when the search finds nothing and the focus stays here; a disabled
  // side, which returns earlier, keeps it.
  ReleaseFirst();
  return found ? found : this;
}

FocusItem* FocusItem::Search(rt::Vec2 dir, const FocusItems& list) {
  return SearchWith(dir, list, Dot, [this](FocusItem& candidate, float dot, float near) {
    return SiblingBonus(candidate, dot, near);
  });
}

float FocusItem::SiblingBonus(const FocusItem& candidate, float dot, float near) const {
  // Only a candidate within about 8 degrees of the direction and closer than DisWeight / 1.1 can
  // earn the bonus. It must share this item's parent or be its direct child.
  if (dot <= 0.99f || near <= 1.1f) return 0;
  const rt::RectTransform* parent = candidate.transform()->parent();
  const bool sibling = parent == transform()->parent() || parent == transform();
  return sibling ? kSiblingBonus : 0;
}

// Scores every active candidate whose direction is close enough to dir. With DisWeight 100 and
// AngleWeight 1, one straight ahead at distance 50 gets 100 / 50 + 1 = 3, and one at 200 gets 1.5,
// before the sibling and root bonuses.
FocusItem* FocusItem::SearchWith(rt::Vec2 dir, const FocusItems& list, float leastDot,
                                 const Bonus& bonus) {
  const rt::Vec2 from = GetFocusPos(true);
  FocusItem* best = nullptr;
  // A candidate must score above 0 to be chosen, and on a tie the earlier one in the list stays.
  float bestScore = 0;
  for (FocusItem* candidate : list) {
    if (!candidate || candidate == this || !candidate->IsActive()) continue;
    const rt::Vec2 delta = candidate->GetFocusPos(true) - from;
    const float length = std::hypot(delta.x, delta.y);
    // A zero vector normalises to zero: such a candidate is unaligned, not NaN.
    const float dot = length > 0 ? (dir.x * delta.x + dir.y * delta.y) / length : 0;
    if (!(dot > leastDot)) continue;
    // Reached only with a negative leastDot, as dot is 0 here; skipping also keeps the division
    // below from a zero length.
    if (length == 0) {
      rt::Log::Error("找到完全重合的点，跳过" + candidate->name());
      continue;
    }
    const float near = DisWeight / length;
    float score = near + AngleWeight * dot + bonus(*candidate, dot, near);
    // Two items that both have no root count as sharing one.
    if (candidate->Root.get() == Root.get()) score += RootWeight;
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

void FocusItem::OnFocused() {
  FocusManager* manager = FocusManager::Ins();
  if (manager->ClickEnable) OnGetFocus.Invoke();
  ClearSelection();
}

void FocusItem::OnLostFocuse() {
  if (FocusManager::Ins()->ClickEnable) OnLoseFocus.Invoke();
}

void FocusItem::DoPointerClick() {
  FocusManager* manager = FocusManager::Ins();
  // Only the click depends on these flags; the refresh and the first-focus mark follow in any
  // case.
  if (IsShowEffect && manager->ClickEnable) SendClick(gameObject());
  manager->canUpdate = true;
  HoldFirst();
}

// The search passes true and so measures from the real rectangles, while the pointer passes false
// and may be sent to ForceFocusPos.
rt::Vec2 FocusItem::GetFocusPos(bool ignorePos) const {
  const rt::RectTransform* rect = Target ? Target.get() : transform();
  if (!ignorePos && ForceFocusPos && ForceFocusPos->gameObject()->activeInHierarchy()) {
    rect = ForceFocusPos.get();
  }
  const auto corners = rect->GetWorldCorners();
  // Opposite corners give the centre: (0, 0) and (4, 2) with an offset of (1, 0) yield (3, 1).
  return (corners[0] + corners[2]) * 0.5f + OffsetPos;
}

void FocusItem::HoldFirst() {
  FirstFocus = true;
  if (!TraceFirstFocus) return;
  FocusManager* manager = FocusManager::Ins();
  const std::string path = EncodeString();
  if (!manager->ContainsFirstFocus(path)) manager->AddFirstFocus(path);
}

void FocusItem::ReleaseFirst() {
  FirstFocus = false;
  if (TraceFirstFocus) FocusManager::Ins()->RemoveFirstFocus(EncodeString());
}

// The path joins four names without separators, as in "Shop" + "List" + "Row" + "Buy" giving
// "ShopListRowBuy". Items with equal paths share one entry in the manager, and a name changed
// between HoldFirst and ReleaseFirst makes the release look for a different entry.
std::string FocusItem::EncodeString() const {
  const rt::RectTransform* parent = transform()->parent();
  const rt::RectTransform* grandparent = parent ? parent->parent() : nullptr;
  const rt::RectTransform* root = Root ? Root->transform() : nullptr;
  return NameOf(root) + NameOf(grandparent) + NameOf(parent) + name();
}

}  // namespace xq::ZPlugin::Focus
