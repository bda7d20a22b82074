#pragma once
// The full-screen black layer faded in and out around screen changes. It is placed in the
// scene and hides itself when it awakes; a new fade kills the running one, whose remaining
// callbacks then never run.

#include <functional>
#include <memory>

#include "framework/ui/stack/singleton.h"
#include "runtime/anim/sequence.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/canvas_group.h"

namespace xq {

class Black final : public Singleton<Black> {
  RT_COMPONENT(Black, Singleton<Black>)

 public:
  rt::Ref<rt::CanvasGroup> CanvasGroup;

  // Black over duration/2, then onFadeOut (the change happens behind full black), then clear
  // over duration/2; then the layer hides and onFadeIn runs.
  static void FadeOutIn(float duration, std::function<void()> onFadeOut,
                        std::function<void()> onFadeIn);
  // From full black to clear over `duration`; then the layer hides and onFadeIn runs.
  static void FadeIn(float duration, std::function<void()> onFadeIn);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static Black* Placed();
  // Kills the running fade and shows the layer at `alpha`.
  void Begin(float alpha);
  std::function<void()> HideThen(std::function<void()> action);

  std::shared_ptr<rt::tw::Sequence> s;
};

}  // namespace xq
