#pragma once
// Screen components that animate a screen as it is shown.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/registry.h"

namespace xq {

// Each time the screen is shown, every tween on its own object starts again from its
// beginning, playing forward.
class TweenOnUIShow : public ZUI::UIBehaviour {
  RT_COMPONENT(TweenOnUIShow, ZUI::UIBehaviour)

 public:
  void OnUIShow(const rt::Args& args) override;
};

// The black layer fades out over 0.35 s each time the screen is shown (unless onlyOnResume)
// and each time the closing of a page above uncovers it.
class UIFadeIn : public ZUI::UIBehaviour {
  RT_COMPONENT(UIFadeIn, ZUI::UIBehaviour)

 public:
  static constexpr float kFadeSeconds = 0.35f;
  bool onlyOnResume = false;

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
