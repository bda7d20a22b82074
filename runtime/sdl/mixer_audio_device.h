#pragma once
// Sound through SDL2_mixer. Each source plays its clip on a channel of its own (kept while it
// plays or is paused, so a looping clip holds its channel); one-shots take any free channel.
// Clips are decoded once and kept by their content (name, size and a hash of the bytes), so a
// patched clip under an old name is decoded anew; decoded sounds that are not playing are let
// go beyond a memory budget.

#include <SDL.h>
#include <SDL_mixer.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_device.h"
#include "runtime/sdl/subsystem.h"

namespace rt::sdl {

class MixerAudioDevice final : public AudioDevice {
 public:
  // nullptr, with the reason in *error, when there is no audio device to open.
  static std::unique_ptr<MixerAudioDevice> Open(std::string* error, size_t budgetBytes = 64u << 20);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  void Play(const AudioSource& source, const AudioClip& clip, bool loop, float volume) override;
  void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void SetVolume(const AudioSource& source, float volume) override;
  void Pause(const AudioSource& source) override;
  void Resume(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;

  int channels() const { return int(owners_.size()); }
  size_t decodedBytes() const { return bytes_; }

 private:
  struct Decoded {
    std::string key;
    Mix_Chunk* chunk;
  };
  struct Owner {
    const AudioSource* source = nullptr;  // nullptr: free
    bool oneShot = false;
    float scale = 1;  // a one-shot's volume against its source's
  };

  MixerAudioDevice(size_t budgetBytes) : budget_(budgetBytes) {}
  Mix_Chunk* Decode(const AudioClip& clip);
  void Trim();
  // A channel that plays nothing and belongs to no one, growing the mixer if need be; -1 when
  // every channel is busy.
  int FreeChannel();
  void Start(int channel, Mix_Chunk* chunk, bool loop, float volume, Owner owner);
  template <class F>
  void ForChannelsOf(const AudioSource& source, F&& f) const;
  bool Owns(int channel, const AudioSource& source, bool oneShot) const;

  Subsystem audio_{SDL_INIT_AUDIO};
  bool open_ = false;
  size_t budget_;
  size_t bytes_ = 0;
  std::list<Decoded> decoded_;  // most recently used first
  std::vector<Owner> owners_;   // by channel
  bool warnedFull_ = false;
};

}  // namespace rt::sdl
