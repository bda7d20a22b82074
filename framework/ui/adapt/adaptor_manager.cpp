/*
 * Compares the screen's orientation with the last one handled and, when it differs, has each live
 * adaptor apply its settings. Adaptors join in Start and leave in OnDestroy, and both steps do
 * nothing while no manager exists.
 */
#include "framework/ui/adapt/adaptor_manager.h"

#include <algorithm>

#include "runtime/core/guard.h"
#include "runtime/core/screen.h"

namespace xq {

bool AdaptorManager::IsLandscape() {
  return rt::Screen::height() < rt::Screen::width();
}

void AdaptorManager::RegisterAdaptor(ComponentAdaptor* adaptor) {
  if (!adaptor || std::find(adaptors_.begin(), adaptors_.end(), adaptor) != adaptors_.end()) {
    return;
  }
  adaptors_.emplace_back(adaptor);
  rt::GuardedHook("ApplyConfig", *adaptor, [adaptor] { adaptor->ApplyConfig(); });
}

void AdaptorManager::Remove(ComponentAdaptor* adaptor) {
  // Entries whose adaptor is already gone are swept out as well.
  std::erase_if(adaptors_,
                [adaptor](const rt::Ref<ComponentAdaptor>& a) { return !a || a.get() == adaptor; });
}

void AdaptorManager::Update() {
  const bool landscape = IsLandscape();
  // currentState_ starts as portrait, so on a landscape screen the first Update counts as a turn.
  if (landscape == currentState_) return;
  // Copies: an adaptor's change may register or remove others.
  const auto adaptors = adaptors_;
  for (const auto& ref : adaptors) {
    // An adaptor called earlier in this loop may have destroyed this one.
    if (ComponentAdaptor* adaptor = ref.get()) {
      rt::GuardedHook("ApplyConfig", *adaptor, [adaptor] { adaptor->ApplyConfig(); });
    }
  }
  currentState_ = landscape;
}

void ComponentAdaptor::Start() {
  if (AdaptorManager::Instance) AdaptorManager::Instance->RegisterAdaptor(this);
}

void ComponentAdaptor::OnDestroy() {
  if (AdaptorManager::Instance) AdaptorManager::Instance->Remove(this);
}

}  // namespace xq
