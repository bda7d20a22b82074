#pragma once
// Where audio sources send their sound: a backend plays it (the desktop mixer), the headless
// one records every call.

#include <memory>

namespace rt {

class AudioClip;
class AudioSource;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the source's clip from the beginning, replacing what the source was playing.
  virtual void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) = 0;
  // Plays a clip once over whatever the source plays.
  virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
  virtual void SetVolume(const AudioSource& source, float volume) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void Resume(const AudioSource& source) = 0;
  // Stops everything the source plays, its one-shots included.
  virtual void Stop(const AudioSource& source) = 0;
  // Whether the source's clip (not its one-shots) is playing and not paused.
  virtual bool IsPlaying(const AudioSource& source) const = 0;
};

class World;

// The world's audio device: a recording one until a backend installs its own.
class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  AudioDevice& device() { return *device_; }
  void SetDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

 private:
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace rt
