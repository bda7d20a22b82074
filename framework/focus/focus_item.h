#pragma once
// A control the remote control can focus. When enabled it registers under its scope two frames
// later (so a screen's items are all in before the focus is chosen); arrows move the focus to
// an explicit neighbour or to the best-placed active item of the scope, OK clicks it.
#include <functional>
#include <string>
#include <vector>

#include "framework/focus/focus_root.h"
#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class RectTransform;
}

namespace xq::ZPlugin::Focus {

class FocusItem;
using FocusItems = std::vector<FocusItem*>;

class FocusItem : public rt::Script {
  RT_COMPONENT(FocusItem, rt::Script)

 public:
  // Added to a well-aligned candidate that is a sibling or a child.
  static constexpr float kSiblingBonus = 1500;

  bool ForceFirstFocus = false;
  bool FirstFocus = false;
  bool TraceFirstFocus = false;
  rt::Ref<FocusRoot> Root;
  rt::Ref<rt::RectTransform> Target;
  rt::Vec2 OffsetPos{};
  rt::Ref<rt::RectTransform> ForceFocusPos;
  bool IsShowEffect = true;
  bool UseLerpEffect = true;
  bool IgnoreAlpha = false;
  float DisWeight = 1.0f;
  float AngleWeight = 1.0f;
  float RootWeight = 0.0f;
  float Dot = 0.2f;
  bool DisableLeft = false, DisableRight = false, DisableUp = false, DisableDown = false;
  rt::Ref<FocusItem> Left, Right, Up, Down;
  rt::Event<> OnLoseFocus;
  rt::Event<> OnGetFocus;

  virtual FocusRoot* FindRoot();
  virtual bool IsActive() const;
  virtual void SetActive(bool active) { isActive_ = active; }
  // The item the focus moves to from here; this item when it stays.
  virtual FocusItem* Get(FocusDirType dir, const FocusItems& list);
  // The best-placed candidate in that direction, or null.
  virtual FocusItem* Search(rt::Vec2 dir, const FocusItems& list);
  virtual void OnFocused();
  virtual void OnLostFocuse();
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() { DoPointerClick(); }
  virtual void DoPointerClick();
  // The centre of the item's rectangle in world space plus OffsetPos; with ignorePos false the
  // pointer's rectangle (ForceFocusPos) when it is set and shown.
  virtual rt::Vec2 GetFocusPos(bool ignorePos) const;

  void HoldFirst();
  void ReleaseFirst();
  // The scope's name, the grandparent's, the parent's and the item's, run together.
  std::string EncodeString() const;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The base search with the least alignment and the placement bonus as parameters.
  using Bonus = std::function<float(FocusItem& candidate, float dot, float near)>;
  FocusItem* SearchWith(rt::Vec2 dir, const FocusItems& list, float leastDot, const Bonus& bonus);
  // The bonus of the base search: 1500 for a well-aligned near sibling or child.
  float SiblingBonus(const FocusItem& candidate, float dot, float near) const;
  // Blocked or explicit neighbour; null when neither applies.
  FocusItem* Fixed(FocusDirType dir, bool releaseFirst);

 private:
  rt::Routine RegisterLater();
  void StopSceneListener();

  bool isActive_ = true;
  int sceneListener_ = 0;
  rt::RoutineId registering_{};
};

// Left (-1, 0), right (1, 0), up (0, 1), down (0, -1).
rt::Vec2 UnitOf(FocusDirType dir);

// Sends the pointer-click message to every receiver on the object.
void SendClick(rt::GameObject* go);

}  // namespace xq::ZPlugin::Focus
