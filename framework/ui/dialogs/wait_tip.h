#pragma once
// The busy indicator shown while a blocking request runs. It is placed in the scene and hides
// itself when it awakes. Whenever it is switched off (by Hide or otherwise), its timers and
// fade stop and its opacity returns to 0, so the next Show fades in from nothing.

#include "framework/ui/stack/singleton.h"
#include "runtime/anim/tween.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/canvas_group.h"

namespace xq {

class WaitTip final : public Singleton<WaitTip> {
  RT_COMPONENT(WaitTip, Singleton<WaitTip>)

 public:
  static constexpr float kFadeIn = 0.1f;
  // Real seconds after which an automatic indicator hides itself.
  static constexpr double kAutoClose = 3;

  rt::Ref<rt::CanvasGroup> CanvasGroup;

  // Shows the indicator; with `autoCloseWaitTip` it hides itself after kAutoClose real
  // seconds. Each automatic Show starts a timer of its own, so the earliest one ends it.
  static void Show(bool autoCloseWaitTip = true);
  static void Hide();

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  static WaitTip* Placed();
  rt::tw::Handle fade_;
};

}  // namespace xq
