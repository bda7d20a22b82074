/*
 * Passes a click on to the effects player's path-based Play; without an AudioManager the click
 * stays silent.
 */
#include "framework/ui/audio/auto_audio_btn.h"

#include "framework/ui/audio/audio_manager.h"
#include "runtime/core/fields.h"

namespace xq {

void AutoAudioBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("AudioClipPath", AudioClipPath);
}

void AutoAudioBtn::OnPointerClick(rt::PointerEventData& /*data*/) {
  if (AudioManager* audio = AudioManager::Ins) audio->SfxPlayer->Play(AudioClipPath);
}

}  // namespace xq
