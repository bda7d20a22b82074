/*
 * Keeps a channel's volume and uses it as a gate: Awake reads it from the preferences, SetVol
 * changes and stores it, and both Play methods start no sound while it is 0 or less.
 */
#include "framework/ui/audio/audio_player.h"

#include <stdexcept>
#include <string>

#include "framework/update/uresources.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/prefs.h"

namespace xq {

void AudioPlayer::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("saveKey", saveKey);
  f("defalutVol", defalutVol);
}

void AudioPlayer::Awake() {
  source_ = gameObject()->GetComponent<rt::AudioSource>();
  _vol = rt::PlayerPrefs::GetFloat(saveKey, defalutVol);
}

void AudioPlayer::SetVol(float vol) {
  _vol = vol;
  if (rt::AudioSource* s = source_.get()) {
    s->set_volume(vol);
    if (vol == 0) s->Stop();
  }
  rt::PlayerPrefs::SetFloat(saveKey, vol);
}

void AudioPlayer::Play(std::string_view clipPath) {
  // Tested before loading, so a muted channel does not throw for a missing clip; the other
  // overload throws for a null clip even when muted.
  if (_vol <= 0) return;
  const auto clip = UResources::Load<rt::AudioClip>(clipPath);
  // Still the argument error of a missing clip, but naming the path, so that the log says
  // which clip is missing.
  if (!clip)
    throw std::invalid_argument("clip: nothing loads from \"" + std::string(clipPath) + "\"");
  Play(clip);
}

void AudioPlayer::Play(const std::shared_ptr<rt::AudioClip>& clip) {
  if (!clip) throw std::invalid_argument("clip");
  if (_vol <= 0) return;
  // Playing needs an audio source on the object, while SetVol can do without one.
  rt::AudioSource& s = *source_;
  if (s.loop) {
    s.Stop();
    s.clip = clip;
    s.Play();
  } else {
    s.PlayOneShot(clip);
  }
}

}  // namespace xq
