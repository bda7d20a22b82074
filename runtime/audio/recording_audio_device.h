#pragma once
// The headless audio device: it plays nothing and records every call with the unscaled time of
// the world. A source counts as playing from its Play until its clip's length has passed
// (time spent paused not counted), or forever when looping, or until it is stopped.

#include <map>
#include <string>
#include <vector>

#include "runtime/audio/audio_device.h"
#include "runtime/core/time.h"

namespace rt {

struct AudioEvent {
  enum class Kind { Play, PlayOneShot, SetVolume, Pause, Resume, Stop };
  Kind kind;
  double time;         // unscaled seconds
  std::string source;  // the source's object path
  std::string clip;    // Play, PlayOneShot
  bool loop = false;   // Play
  float volume = 0;    // Play, PlayOneShot, SetVolume
};

std::string_view AudioEventKindName(AudioEvent::Kind kind);

class RecordingAudioDevice final : public AudioDevice {
 public:
  explicit RecordingAudioDevice(const FrameClock& clock) : clock_(clock) {}

  void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void SetVolume(const AudioSource& source, float volume) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;

  const std::vector<AudioEvent>& events() const { return events_; }

 private:
  struct Playing {
    double length = 0;  // seconds of sound
    bool loop = false;
    double startedAt = 0;
    double pausedAt = -1;  // while paused
    double pausedFor = 0;
  };
  double Now() const;
  void Record(AudioEvent::Kind kind, const AudioSource& source, std::string clip = {},
              bool loop = false, float volume = 0);

  const FrameClock& clock_;
  std::map<const AudioSource*, Playing> playing_;
  std::vector<AudioEvent> events_;
};

}  // namespace rt
