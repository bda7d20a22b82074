/*
 * Plays sounds on mixer channels and remembers in owners_, indexed by channel, which source
 * started each one. Play and PlayOneShot both run Decode, FreeChannel and Start in that order;
 * calls that take only a source find its channels again through owners_. An owner entry can
 * outlive its sound, so it counts only while Mix_Playing is true for the channel. Decoded chunks
 * belong to decoded_ and a later Decode may free them, so a chunk must be started before another
 * clip is decoded.
 */
#include "runtime/sdl/mixer_audio_device.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/log.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

int MixVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

std::string ContentKey(const AudioClip& clip) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const uint8_t b : clip.bytes()) hash = (hash ^ b) * 1099511628211ull;
  return clip.name() + '\n' + std::to_string(clip.bytes().size()) + '\n' + std::to_string(hash);
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* error, size_t budgetBytes) {
  auto device = std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(budgetBytes));
  if (!device->audio_.ok()) {
    *error = "no audio: " + device->audio_.error();
    return nullptr;
  }
  // Without a sound card, opening the sound library's default device prints a page of errors
  // of its own; a driver that lists no output device has nothing to open.
  if (SDL_GetNumAudioDevices(0) == 0) {
    *error = "no audio output device";
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = "cannot open the audio device: " + SdlError();
    // open_ is still false here, so the destructor will leave the mixer alone and Mix_Init has to
    // be undone by hand.
    Mix_Quit();
    return nullptr;
  }
  device->open_ = true;
  // The mixer returns how many channels it really has, and owners_ must match that count because
  // channels() is its size.
  device->owners_.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
  return device;
}

MixerAudioDevice::~MixerAudioDevice() {
  if (!open_) return;
  // Channels stop before their chunks are freed, and the mixer closes before audio_ is destroyed,
  // which happens after this body.
  Mix_HaltChannel(-1);
  for (const Decoded& d : decoded_) {
    if (d.chunk) Mix_FreeChunk(d.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

Mix_Chunk* MixerAudioDevice::Decode(const AudioClip& clip) {
  std::string key = ContentKey(clip);
  for (auto it = decoded_.begin(); it != decoded_.end(); ++it) {
    if (it->key == key) {
      decoded_.splice(decoded_.begin(), decoded_, it);
      return it->chunk;
    }
  }
  // The stream reads the clip's bytes in place; the 1 passed to the loader makes it close the
  // stream, even on failure.
  SDL_RWops* bytes = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
  Mix_Chunk* chunk = bytes ? Mix_LoadWAV_RW(bytes, 1) : nullptr;
  if (!chunk) Log::Warning("audio: cannot decode " + clip.name() + ": " + SdlError());
  decoded_.push_front({std::move(key), chunk});  // a failure is remembered too: one warning
  if (chunk) {
    bytes_ += chunk->alen;
    Trim();
  }
  return chunk;
}

void MixerAudioDevice::Trim() {
  // Mix_Playing is also true for a paused channel, so a paused sound keeps its chunk. Mix_GetChunk
  // alone would not do, as it can still name a chunk that has finished.
  const auto inUse = [this](const Mix_Chunk* chunk) {
    for (int ch = 0; ch < channels(); ++ch) {
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    }
    return false;
  };
  // Walks from the least recently used end. The total can stay over budget when what is left is in
  // use or newest.
  for (auto it = decoded_.end(); bytes_ > budget_ && it != decoded_.begin();) {
    --it;
    if (it == decoded_.begin()) break;  // the sound just decoded stays
    // Entries for failed clips add nothing to bytes_ and stay, so their warning is not repeated.
    if (!it->chunk || inUse(it->chunk)) continue;
    bytes_ -= it->chunk->alen;
    Mix_FreeChunk(it->chunk);
    it = decoded_.erase(it);
  }
}

int MixerAudioDevice::FreeChannel() {
  for (int ch = 0; ch < channels(); ++ch) {
    if (!Mix_Playing(ch)) return ch;
  }
  if (channels() < kMaxChannels) {
    const int first = channels();
    owners_.resize(size_t(Mix_AllocateChannels(std::min(kMaxChannels, channels() * 2))));
    if (channels() > first) return first;
  }
  if (!warnedFull_) Log::Warning("audio: every mixer channel is busy; sounds are dropped");
  warnedFull_ = true;
  return -1;
}

void MixerAudioDevice::Start(int channel, Mix_Chunk* chunk, bool loop, float volume, Owner owner) {
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("audio: cannot play: " + SdlError());
    return;
  }
  owners_[size_t(channel)] = owner;
}

bool MixerAudioDevice::Owns(int channel, const AudioSource& source, bool oneShot) const {
  const Owner& o = owners_[size_t(channel)];
  return o.source == &source && o.oneShot == oneShot && Mix_Playing(channel);
}

template <class F>
void MixerAudioDevice::ForChannelsOf(const AudioSource& source, F&& f) const {
  for (int ch = 0; ch < channels(); ++ch) {
    const Owner& o = owners_[size_t(ch)];
    if (o.source == &source && Mix_Playing(ch)) f(ch, o);
  }
}

void MixerAudioDevice::Play(const AudioSource& source, const AudioClip& clip, bool loop,
                            float volume) {
  // Halting comes before decoding, so the old clip ends even if the new one cannot be decoded; the
  // source's one-shots play on.
  ForChannelsOf(source, [](int ch, const Owner& o) {
    if (!o.oneShot) Mix_HaltChannel(ch);
  });
  Mix_Chunk* chunk = Decode(clip);
  const int channel = chunk ? FreeChannel() : -1;
  if (channel >= 0) Start(channel, chunk, loop, volume, {&source, false, 1});
}

void MixerAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = Decode(clip);
  const int channel = chunk ? FreeChannel() : -1;
  if (channel < 0) return;
  const float sourceVolume = source.mute() ? 0 : source.volume();
  // The scale lets SetVolume keep the one-shot's share: volume 0.4 at source volume 0.5 stores
  // 0.8, and a later source volume of 0.25 plays it at 0.2. A silent source stores 1, which avoids
  // dividing by zero.
  Start(channel, chunk, false, volume,
        {&source, true, sourceVolume > 0 ? volume / sourceVolume : 1});
}

void MixerAudioDevice::SetVolume(const AudioSource& source, float volume) {
  ForChannelsOf(source,
                [volume](int ch, const Owner& o) { Mix_Volume(ch, MixVolume(volume * o.scale)); });
}

void MixerAudioDevice::Pause(const AudioSource& source) {
  ForChannelsOf(source, [](int ch, const Owner&) { Mix_Pause(ch); });
}

void MixerAudioDevice::Resume(const AudioSource& source) {
  ForChannelsOf(source, [](int ch, const Owner&) { Mix_Resume(ch); });
}

void MixerAudioDevice::Stop(const AudioSource& source) {
  ForChannelsOf(source, [](int ch, const Owner&) { Mix_HaltChannel(ch); });
  // Also clears entries whose sound has already ended, which the loop above skips, so owners_
  // keeps no pointer to the source.
  for (Owner& o : owners_) {
    if (o.source == &source) o = {};
  }
}

bool MixerAudioDevice::IsPlaying(const AudioSource& source) const {
  for (int ch = 0; ch < channels(); ++ch) {
    // One-shots do not count, and a paused clip reports false though it still holds its channel.
    if (Owns(ch, source, false)) return !Mix_Paused(ch);
  }
  return false;
}

}  // namespace rt::sdl
