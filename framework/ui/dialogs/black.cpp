/*
 * Runs screen fades as one tween sequence on a single placed object that is inactive between
 * fades. The static methods find it through Placed, Begin kills a fade still running and sets the
 * starting alpha, and HideThen supplies the last step of each sequence.
 */
#include "framework/ui/dialogs/black.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_tweens.h"

namespace xq {

void Black::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("CanvasGroup", CanvasGroup);
}

void Black::Awake() {
  Singleton::Awake();
  gameObject()->SetActive(false);
}

void Black::OnDestroy() {
  // The sequence's callbacks use this object, so it must not outlive it.
  if (s) s->Kill(false);
  Singleton::OnDestroy();
}

Black* Black::Placed() {
  if (!Ins) rt::Log::Error("场景中没有Black");
  return Ins;
}

void Black::Begin(float alpha) {
  if (s) s->Kill(false);
  gameObject()->SetActive(true);
  CanvasGroup->alpha = alpha;
  s = rt::tw::NewSequence();
  s->SetTarget(this);
}

std::function<void()> Black::HideThen(std::function<void()> action) {
  return [this, action = std::move(action)] {
    // Hidden before the action runs, so that an action starting another fade does not have it
    // hidden again.
    gameObject()->SetActive(false);
    if (action) action();
  };
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut,
                      std::function<void()> onFadeIn) {
  Black* black = Placed();
  if (!black) return;
  // A duration of 1 spends 0.5 reaching alpha 1, runs onFadeOut at full cover, then spends 0.5
  // returning to 0.
  black->Begin(0);
  black->s->Append(rt::tw::Fade(black->CanvasGroup.get(), 1, duration / 2))
      .AppendCallback([onFadeOut = std::move(onFadeOut)] {
        if (onFadeOut) onFadeOut();
      })
      .Append(rt::tw::Fade(black->CanvasGroup.get(), 0, duration / 2))
      .AppendCallback(black->HideThen(std::move(onFadeIn)));
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
  Black* black = Placed();
  if (!black) return;
  black->Begin(1);
  black->s->Append(rt::tw::Fade(black->CanvasGroup.get(), 0, duration))
      .AppendCallback(black->HideThen(std::move(onFadeIn)));
}

}  // namespace xq
