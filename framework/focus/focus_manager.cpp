/*
 * Routes remote-control keys to the focused item and decides which item holds the focus. Items
 * register into one container per scope; a registration or removal raises needUpdate_ on the next
 * frame, LateUpdate turns that into a single ChooseFocus at the end of the frame, and ChooseFocus
 * picks from the top container. Arrow keys go through Move, which asks the current item for its
 * successor. Both paths end in Focus, the one place that assigns current_. While canUpdate is
 * false, requests clear needUpdate_ instead of raising it.
 */
#include "framework/focus/focus_manager.h"

#include <algorithm>
#include <utility>

#include "framework/focus/focus_finger.h"
#include "framework/focus/focus_input_listener.h"
#include "framework/focus/focus_key_targets.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/world.h"

namespace xq::ZPlugin::Focus {
namespace {

// The newest of a list of targets that is still enabled.
template <class T>
T* Newest(const std::vector<rt::Ref<T>>& list) {
  // Join appends, so walking backwards finds the latest first: with A, B and C listed and C
  // disabled, B answers.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (T* t = it->get(); t && t->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

rt::Ref<FocusManager>& Slot() {
  static rt::Ref<FocusManager> manager;
  return manager;
}

}  // namespace

bool NavigationOn() {
  const FocusManager* manager = FocusManager::Current();
  return manager && manager->Enable();
}

FocusManager* FocusManager::Current() {
  return Slot().get();
}

FocusManager* FocusManager::Ins() {
  if (FocusManager* manager = Current()) return manager;
  rt::GameObject* go = rt::GameObject::Create(kObjectName);
  rt::DontDestroyOnLoad(go);
  auto* manager = go->AddComponent<FocusManager>();
  // AttachHandlers looks for this component on the manager's own object, and looks only once, so
  // it must be here before navigation is first switched on.
  go->AddComponent<FocusInputListener>();
  Slot() = manager;
  return manager;
}

void FocusManager::SetEnable(bool on) {
  if (on && !enabled_) {
    enabled_ = true;
    InitFocus();
  }
  enabled_ = on;
}

void FocusManager::InitFocus() {
  if (OnLoseFocus) OnLoseFocus();
  ClickEnable = BackEnable = canUpdate = true;
  AttachHandlers();
  // This replaces whatever OnGetFocus held, on each switch from off to on; a different callback
  // has to be set after that.
  OnGetFocus = [](FocusItem* item) {
    if (FocusFinger* finger = FocusFinger::Ins) finger->SetData(item);
  };
}

// Once per manager: switching off leaves the handlers attached, so attaching them on every
// switch back on would handle each key twice.
void FocusManager::AttachHandlers() {
  if (handlersAttached_) return;
  handlersAttached_ = true;
  FocusInputListener* keys = gameObject()->GetComponent<FocusInputListener>();
  if (!keys) return;
  rt::Ref<FocusManager> self(this);
  // The handlers hold a Ref instead of this, so a key event that outlives the manager finds null
  // and does nothing.
  auto on = [self](auto action) {
    return [self, action] {
      if (FocusManager* m = self.get()) action(*m);
    };
  };
  keys->OnLeft.AddListener(on([](FocusManager& m) { m.Move(FocusDirType::Left); }));
  keys->OnRight.AddListener(on([](FocusManager& m) { m.Move(FocusDirType::Right); }));
  keys->OnUp.AddListener(on([](FocusManager& m) { m.Move(FocusDirType::Up); }));
  keys->OnDown.AddListener(on([](FocusManager& m) { m.Move(FocusDirType::Down); }));
  keys->OnPointerDown.AddListener(on([](FocusManager& m) {
    if (FocusItem* item = m.CurrentFocusItem()) item->OnPointerDown();
  }));
  keys->OnPointerUp.AddListener(on([](FocusManager& m) {
    if (FocusItem* item = m.CurrentFocusItem()) item->OnPointerUp();
  }));
  keys->OnBackDown.AddListener(on([](FocusManager& m) { m.Back(true); }));
  keys->OnBackUp.AddListener(on([](FocusManager& m) { m.Back(false); }));
  keys->OnMenu.AddListener(on([](FocusManager& m) {
    if (FocusMenuItem* target = Newest(m.MenuItems)) target->OnMenu();
  }));
  keys->OnHome.AddListener(on([](FocusManager& m) {
    if (FocusHomeItem* target = Newest(m.HomeItems)) target->OnHome();
  }));
}

void FocusManager::Move(FocusDirType dir) {
  FocusItem* current = CurrentFocusItem();
  // With nothing focused, an arrow only asks for a choice at the end of the frame; it does not
  // move as well.
  if (!current) {
    needUpdate_ = canUpdate;
    return;
  }
  FocusItem* next = current->Get(dir, CurrentFocusItems());
  if (next != current) Focus(next);
}

void FocusManager::Back(bool down) {
  FocusCancelItem* target = Newest(CancelItems);
  if (!target) return;
  // Under a shield only the newest cancel target is considered: if its scope is not the top
  // container's, the key is dropped and not handed to an older target.
  if (Newest(ShieldCancelItems)) {
    const FocusContainer* top = LastFocusContainer();
    if (!top || target->Root.get() != top->Root.get()) return;
  }
  if (down) {
    target->OnBackDown();
  } else {
    target->OnBackUp();
  }
}

void FocusManager::Focus(FocusItem* item) {
  FocusItem* old = CurrentFocusItem();
  if (item == old) return;
  // The old item is told before current_ changes, so it is still the current one inside
  // OnLostFocuse, while the new item is already current in OnFocused.
  if (old) old->OnLostFocuse();
  current_ = item;
  if (item) item->OnFocused();
  // OnLoseFocus is called here only when nothing takes the focus; a move between two items calls
  // OnGetFocus alone.
  if (!item) {
    if (OnLoseFocus) OnLoseFocus();
  } else if (OnGetFocus) {
    OnGetFocus(item);
  }
}

void FocusManager::FocusDelayed(FocusItem* item) {
  StartRoutine(FocusAfterFrames(item));
}

rt::Routine FocusManager::FocusAfterFrames(rt::Ref<FocusItem> item) {
  co_await rt::Frames{4};
  FocusItem* current = CurrentFocusItem();
  FocusItem* target = item.get();
  // A request for another scope than the current item's is dropped, so a late one cannot pull the
  // focus away. An item destroyed during the wait arrives as null and clears the focus.
  if (current && target && current->Root.get() != target->Root.get()) co_return;
  Focus(target);
}

void FocusManager::RegisterItem(FocusRoot* root, FocusItem* item,
                                const std::function<void()>& onDone) {
  if (!enabled_) return;
  auto it = std::find_if(containers_.begin(), containers_.end(),
                         [root](const FocusContainer& c) { return c.Root.get() == root; });
  if (it == containers_.end()) {
    containers_.push_back({root, {}});
    it = containers_.end() - 1;
  }
  if (item && std::find(it->Items.begin(), it->Items.end(), item) == it->Items.end()) {
    it->Items.emplace_back(item);
  }
  // Runs for an item that was already listed too, and before the refresh is queued.
  if (onDone) onDone();
  RefreshNextFrame();
}

void FocusManager::UnRegister(FocusRoot* root, FocusItem* item) {
  if (!enabled_) return;
  auto it = std::find_if(containers_.begin(), containers_.end(),
                         [root](const FocusContainer& c) { return c.Root.get() == root; });
  if (it != containers_.end()) {
    std::erase_if(it->Items, [item](const rt::Ref<FocusItem>& i) { return i.get() == item; });
    if (it->Items.empty()) containers_.erase(it);
  }
  RefreshNextFrame();
}

void FocusManager::RefreshNextFrame() {
  rt::Ref<FocusManager> self(this);
  // canUpdate is read when the next frame comes, so a pause set in the meantime still suppresses
  // the request.
  rt::NextFrame([self] {
    if (FocusManager* m = self.get()) m->needUpdate_ = m->canUpdate;
  });
}

void FocusManager::Purge() {
  for (FocusContainer& c : containers_) {
    std::erase_if(c.Items, [](const rt::Ref<FocusItem>& i) { return !i; });
  }
  std::erase_if(containers_, [](const FocusContainer& c) { return c.Items.empty(); });
}

// Purges first so that a scope with no living items cannot win. The result points into
// containers_, so a later registration, removal or purge can invalidate it.
FocusContainer* FocusManager::LastFocusContainer() {
  Purge();
  FocusContainer* last = nullptr;
  for (FocusContainer& c : containers_) {
    // The >= lets the later container win a tie: priorities 1, 2, 2 give the third.
    if (!last || c.Priority() >= last->Priority()) last = &c;
  }
  return last;
}

FocusItems FocusManager::ItemsOfLayer(int layer) const {
  FocusItems items;
  for (const FocusContainer& c : containers_) {
    if (c.Layer() != layer) continue;
    for (const auto& item : c.Items) {
      if (item) items.push_back(item.get());
    }
  }
  return items;
}

FocusItems FocusManager::LastFocusItems() {
  const FocusContainer* last = LastFocusContainer();
  if (!last) return {};
  // A layer is pooled only below priority 1: layer 2 at priority 0 offers the items of all layer 2
  // containers, at priority 1 just its own.
  if (last->Layer() != 0 && last->Priority() < 1) return ItemsOfLayer(last->Layer());
  FocusItems items;
  // The purge in LastFocusContainer has removed dead refs, so no null enters the list; ChooseFocus
  // relies on that.
  for (const auto& item : last->Items) items.push_back(item.get());
  return items;
}

FocusItems FocusManager::CurrentFocusItems() {
  FocusItem* current = CurrentFocusItem();
  if (!current) return {};
  const FocusRoot* root = current->Root.get();
  // Arrow moves pool a nonzero layer at any priority, unlike LastFocusItems.
  if (root && root->RootLayer != 0) return ItemsOfLayer(root->RootLayer);
  FocusItems items;
  for (const FocusContainer& c : containers_) {
    if (c.Root.get() != root) continue;
    for (const auto& item : c.Items) {
      if (item) items.push_back(item.get());
    }
  }
  return items;
}

void FocusManager::LateUpdate() {
  // chooseQueued_ limits this to one pending callback. ChooseFocus tests needUpdate_ again because
  // a request made while canUpdate is false may have cleared it.
  if (!needUpdate_ || chooseQueued_) return;
  chooseQueued_ = true;
  rt::Ref<FocusManager> self(this);
  rt::EndOfFrame([self] {
    if (FocusManager* m = self.get()) m->ChooseFocus();
  });
}

void FocusManager::ChooseFocus() {
  chooseQueued_ = false;
  if (!needUpdate_) return;
  // Cleared before Focus runs, so that a request made by its callbacks survives for another round.
  needUpdate_ = false;
  const FocusItems items = LastFocusItems();
  if (items.empty()) {
    Focus(nullptr);
    return;
  }
  auto firstActive = [&](auto wanted) -> FocusItem* {
    for (FocusItem* item : items) {
      if (item->IsActive() && wanted(*item)) return item;
    }
    return nullptr;
  };
  // Order of preference: an active ForceFirstFocus item, the current item if still listed, an
  // active item marked first by its flag or its encoded path, then the front of the list. The
  // second and last are taken without asking IsActive.
  FocusItem* chosen = firstActive([](const FocusItem& i) { return i.ForceFirstFocus; });
  if (!chosen && std::find(items.begin(), items.end(), CurrentFocusItem()) != items.end()) {
    chosen = CurrentFocusItem();
  }
  if (!chosen) {
    chosen = firstActive([this](const FocusItem& i) {
      return i.FirstFocus || ContainsFirstFocus(i.EncodeString());
    });
  }
  if (!chosen) chosen = items.front();
  // Must come before Focus, so that the focus callbacks already see it off.
  chosen->UseLerpEffect = false;
  Focus(chosen);
}

void FocusManager::AddFirstFocus(const std::string& path) {
  FirstFocusItems.push_back(path);
}

void FocusManager::RemoveFirstFocus(const std::string& path) {
  // Erases every copy of the path: adds are not counted, and one removal undoes two adds.
  std::erase(FirstFocusItems, path);
}

bool FocusManager::ContainsFirstFocus(const std::string& path) const {
  return std::find(FirstFocusItems.begin(), FirstFocusItems.end(), path) != FirstFocusItems.end();
}

}  // namespace xq::ZPlugin::Focus
