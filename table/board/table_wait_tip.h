#pragma once
// The table's own waiting mark while an own move waits for the server: the cover takes the
// taps at once, and the visible indicator appears only after a second, so a quick answer
// shows nothing.

#include "runtime/anim/tween.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class CanvasGroup;
}

namespace xq {

class CChessWaitTip final : public rt::Script {
  RT_COMPONENT(CChessWaitTip, rt::Script)

 public:
  static constexpr double kTipDelay = 1.0;  // s, unscaled
  static constexpr float kFade = 0.1f;

  rt::Ref<rt::GameObject> Cover;  // the fading group over the table
  rt::Ref<rt::CanvasGroup> CanvasGroup;
  rt::Ref<rt::GameObject> Tip;

  void Show();
  void Hide();

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnDisable() override { Hide(); }

 private:
  rt::TimerId pending_;
  rt::tw::Handle fade_;
};

}  // namespace xq
