/*
 * Finds the one tip, spawning it on the tip stack if there is none yet, and replays its fade from
 * the start with the new text.
 */
#include "framework/ui/dialogs/common_tip.h"

#include "framework/ui/stack/ui_mod.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_tweens.h"

namespace xq {

void CommonTip::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("CanvasGroup", CanvasGroup);
  f("Content", Content);
}

void CommonTip::Show(const std::string& text) {
  if (!Ins) {
    ZUI::ModTip* tips = ZUI::UIMod<ZUI::ModTip>::Ins;
    if (!tips) {
      rt::Log::Error("没有提示界面栈，无法显示提示:" + text);
      return;
    }
    tips->Spawn(kTemplate);
    // Awake sets Ins, so a spawn that produced the tip is visible here at once.
    if (!Ins) return;  // the template is missing or has no tip (logged)
  }
  Ins->Play(text);
}

void CommonTip::Play(const std::string& text) {
  gameObject()->SetActive(true);
  Content->set_text(text);
  CanvasGroup->alpha = 0;
  // The old sequence must stop first, or its last callback would hide the new text midway.
  if (se) se->Kill(false);
  se = rt::tw::NewSequence();
  // The tip is up for 0.2 + 1.2 + 0.6 = 2 seconds in all.
  se->Append(rt::tw::Fade(CanvasGroup.get(), 1, kFadeIn))
      .AppendInterval(kHold)
      .Append(rt::tw::Fade(CanvasGroup.get(), 0, kFadeOut))
      .AppendCallback([this] { gameObject()->SetActive(false); });
  se->SetTarget(this);
}

void CommonTip::OnDestroy() {
  // The sequence's callback holds this object, so it must not outlive it.
  if (se) se->Kill(false);
  Singleton::OnDestroy();
}

}  // namespace xq
