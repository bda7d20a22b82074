/*
 * Keeps the manager's lists of key targets in step with what is enabled: OnEnable appends through
 * Join and OnDisable removes through Leave. The manager picks the newest enabled entry, and its
 * key method clicks the object it sits on, provided ClickEnable is set. The two classes at the end
 * join no list and only switch their own object off.
 */
#include "framework/focus/focus_key_targets.h"

#include <algorithm>

#include "framework/focus/focus_item.h"
#include "framework/focus/focus_manager.h"
#include "runtime/core/gameobject.h"

namespace xq::ZPlugin::Focus {
namespace {

// Targets join their list while enabled, when a manager exists.
template <class T>
void Join(std::vector<rt::Ref<T>> FocusManager::*list, T* target) {
  if (FocusManager* manager = FocusManager::Current()) (manager->*list).emplace_back(target);
}

template <class T>
void Leave(std::vector<rt::Ref<T>> FocusManager::*list, T* target) {
  if (FocusManager* manager = FocusManager::Current()) {
    // Refs whose target is gone leave in the same pass, so dead entries do not pile up.
    std::erase_if(manager->*list,
                  [target](const rt::Ref<T>& t) { return !t || t.get() == target; });
  }
}

void ClickIfEnabled(rt::GameObject* go) {
  const FocusManager* manager = FocusManager::Current();
  if (manager && manager->ClickEnable) SendClick(go);
}

}  // namespace

void FocusCancelItem::OnEnable() {
  Join(&FocusManager::CancelItems, this);
  StartRoutine(FindRootLater());
}

rt::Routine FocusCancelItem::FindRootLater() {
  co_await rt::Frames{2};
  // A Root already set is kept. Back compares it with the top container's while a shield is
  // enabled, so an unset one counts as no scope until this runs.
  if (!Root) Root = gameObject()->GetComponentInParent<FocusRoot>(true);
}

void FocusCancelItem::OnDisable() {
  Leave(&FocusManager::CancelItems, this);
}

void FocusCancelItem::OnBackUp() {
  ClickIfEnabled(gameObject());
}

void FocusShieldCancelItem::OnEnable() {
  Join(&FocusManager::ShieldCancelItems, this);
}

void FocusShieldCancelItem::OnDisable() {
  Leave(&FocusManager::ShieldCancelItems, this);
}

void FocusMenuItem::OnEnable() {
  Join(&FocusManager::MenuItems, this);
}

void FocusMenuItem::OnDisable() {
  Leave(&FocusManager::MenuItems, this);
}

void FocusMenuItem::OnMenu() {
  ClickIfEnabled(gameObject());
}

void FocusHomeItem::OnEnable() {
  Join(&FocusManager::HomeItems, this);
}

void FocusHomeItem::OnDisable() {
  Leave(&FocusManager::HomeItems, this);
}

void FocusHomeItem::OnHome() {
  ClickIfEnabled(gameObject());
}

void EnableOnFocusable::OnEnable() {
  // Navigation is checked only at the moment of enabling; switching it later does not touch the
  // object.
  if (!NavigationOn()) gameObject()->SetActive(false);
}

void DisableOnFocusable::OnEnable() {
  if (NavigationOn()) gameObject()->SetActive(false);
}

}  // namespace xq::ZPlugin::Focus
