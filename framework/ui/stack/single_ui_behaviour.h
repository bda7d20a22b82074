#pragma once
// A screen reachable through T::Ins from the moment it enters the stack until it is closed,
// also while covered or paused. A second open instance takes Ins over; closing the first then
// leaves Ins on the second.

#include "framework/ui/stack/ui_behaviour.h"

namespace xq::ZUI {

template <class T>
class SingleUiBehaviour : public UIBehaviour {
 public:
  static inline T* Ins = nullptr;

  void OnUIShow(const rt::Args& args) override {
    Ins = static_cast<T*>(this);
    UIBehaviour::OnUIShow(args);
  }
  void OnUIClose() override {
    UIBehaviour::OnUIClose();
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
  }

 protected:
  // A screen destroyed without being closed (its scene unloaded) must not stay reachable.
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
  }
};

}  // namespace xq::ZUI
