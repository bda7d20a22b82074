#pragma once
// The toast tip: one short text that fades in over everything, stays, and fades out. It is
// spawned once from "UI/CommonTip" on the tip stack and reused; a new tip replaces the shown
// one at once.

#include <memory>
#include <string>

#include "framework/ui/stack/singleton.h"
#include "runtime/anim/sequence.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"

namespace xq {

class CommonTip final : public Singleton<CommonTip> {
  RT_COMPONENT(CommonTip, Singleton<CommonTip>)

 public:
  static constexpr const char* kTemplate = "UI/CommonTip";
  static constexpr float kFadeIn = 0.2f, kHold = 1.2f, kFadeOut = 0.6f;

  rt::Ref<rt::CanvasGroup> CanvasGroup;
  rt::Ref<rt::Text> Content;

  static void Show(const std::string& text);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnDestroy() override;

 private:
  void Play(const std::string& text);

  std::shared_ptr<rt::tw::Sequence> se;
};

}  // namespace xq
