#pragma once
// Remote-control navigation. Ins() makes the manager on first use, with the key listener, on a
// persistent object "FocusManager(AUTO)"; destroying that object (a restart) lets the next
// Ins() make a fresh one. While navigation is off nothing registers and no key is handled.
#include <functional>
#include <string>
#include <vector>

#include "framework/focus/focus_item.h"
#include "framework/focus/focus_root.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq::ZPlugin::Focus {

class FocusCancelItem;
class FocusShieldCancelItem;
class FocusMenuItem;
class FocusHomeItem;

// The items registered under one scope (a container without a scope counts as priority 0,
// layer 0).
struct FocusContainer {
  rt::Ref<FocusRoot> Root;
  std::vector<rt::Ref<FocusItem>> Items;

  int Priority() const { return Root ? Root->PriorityLevel : 0; }
  int Layer() const { return Root ? Root->RootLayer : 0; }
};

class FocusManager : public rt::Script {
  RT_COMPONENT(FocusManager, rt::Script)

 public:
  static constexpr const char* kObjectName = "FocusManager(AUTO)";

  static FocusManager* Ins();
  // The manager when one exists, without making one.
  static FocusManager* Current();

  std::function<void()> OnLoseFocus;
  std::function<void(FocusItem*)> OnGetFocus;
  std::vector<rt::Ref<FocusCancelItem>> CancelItems;
  std::vector<rt::Ref<FocusShieldCancelItem>> ShieldCancelItems;
  std::vector<rt::Ref<FocusMenuItem>> MenuItems;
  std::vector<rt::Ref<FocusHomeItem>> HomeItems;
  std::vector<std::string> FirstFocusItems;
  bool ClickEnable = false;
  bool BackEnable = false;
  bool canUpdate = false;

  bool Enable() const { return enabled_; }
  void SetEnable(bool on);

  // (Not named Register: that is the runtime's hook of every script.)
  void RegisterItem(FocusRoot* root, FocusItem* item, const std::function<void()>& onDone = {});
  void UnRegister(FocusRoot* root, FocusItem* item);
  void Focus(FocusItem* item);
  void FocusDelayed(FocusItem* item);
  // Asks for the focus to be chosen again at the end of this frame.
  void OnUpdateList() { needUpdate_ = canUpdate; }

  FocusItem* CurrentFocusItem() const { return current_.get(); }
  FocusItems CurrentFocusItems();
  FocusContainer* LastFocusContainer();
  FocusItems LastFocusItems();
  const std::vector<FocusContainer>& Containers() const { return containers_; }

  void AddFirstFocus(const std::string& path);
  void RemoveFirstFocus(const std::string& path);
  bool ContainsFirstFocus(const std::string& path) const;

 protected:
  void LateUpdate() override;

 private:
  void InitFocus();
  void AttachHandlers();
  void Move(FocusDirType dir);
  void Back(bool down);
  void ChooseFocus();
  FocusItems ItemsOfLayer(int layer) const;
  void Purge();
  void RefreshNextFrame();
  rt::Routine FocusAfterFrames(rt::Ref<FocusItem> item);

  bool enabled_ = false;
  bool needUpdate_ = false;
  bool chooseQueued_ = false;
  bool handlersAttached_ = false;
  rt::Ref<FocusItem> current_;
  std::vector<FocusContainer> containers_;
};

// Navigation is on: a manager exists and is enabled.
bool NavigationOn();

}  // namespace xq::ZPlugin::Focus
