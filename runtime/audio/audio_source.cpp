/*
 * Turns calls on a source into calls on the world's audio device, passing the volume that is left
 * after mute. The started_ flag gates the traffic: Play and PlayOneShot set it, Stop clears it,
 * and volume changes, pauses and resumes reach the device only in between. Disabling the source
 * goes through Stop as well.
 */
#include "runtime/audio/audio_source.h"

#include <algorithm>

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {
namespace {

// Looked up on every call, so a device installed with SetDevice is used from the next call on.
AudioDevice& Device() {
  return World::Get().Extension<AudioSystem>().device();
}

}  // namespace

void AudioSource::Fields(FieldVisitor& f) {
  Behaviour::Fields(f);
  f("clip", clip, Optional);
  f("volume", volume_);
  f("loop", loop);
  f("mute", mute_);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (started_) Device().SetVolume(*this, audible());
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  if (started_) Device().SetVolume(*this, audible());
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string(what) + ": the audio source on " +
               (gameObject() ? gameObject()->path() : std::string("?")) + " is disabled");
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("Play")) return;
  started_ = true;
  Device().Play(*this, *clip, loop, audible());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("PlayOneShot")) return;
  started_ = true;
  // A negative scale counts as 0, but there is no upper limit: volume 0.5 with scale 3 sends 1.5.
  Device().PlayOneShot(*this, *oneShot, audible() * std::max(volumeScale, 0.f));
}

void AudioSource::Stop() {
  // A repeated Stop, or a disable after one, sends nothing to the device.
  if (!started_) return;
  started_ = false;
  Device().Stop(*this);
}

void AudioSource::Pause() {
  if (started_) Device().Pause(*this);
}

void AudioSource::UnPause() {
  if (started_) Device().Resume(*this);
}

bool AudioSource::isPlaying() const {
  return started_ && Device().IsPlaying(*this);
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace rt
