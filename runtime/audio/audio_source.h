#pragma once
// A sound emitter on an object: plays its clip (looping or once) and one-shot clips over it,
// through the world's audio device. A source that is disabled or inactive plays nothing (a
// warning is logged), and stops when it becomes so.

#include <memory>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"

namespace rt {

class AudioClip;

class AudioSource : public Behaviour {
  RT_COMPONENT(AudioSource, Behaviour)

 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;

  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0..1
  bool mute() const { return mute_; }
  void set_mute(bool mute);

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;

  void Fields(FieldVisitor& f) override;

 protected:
  void OnDisable() override;

 private:
  bool CanPlay(const char* what) const;
  float audible() const { return mute_ ? 0 : volume_; }

  float volume_ = 1;
  bool mute_ = false;
  bool started_ = false;  // the device has heard of it since the last Stop
};

}  // namespace rt
