/*
 * Logs each call as an event and keeps, per source, just enough timing to answer IsPlaying without
 * any sound. Play creates or replaces a source's entry, Pause and Resume adjust it, and Stop
 * erases it. Nothing happens when a clip ends: IsPlaying works out the end time on each query.
 */
#include "runtime/audio/recording_audio_device.h"

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/gameobject.h"

namespace rt {

std::string_view AudioEventKindName(AudioEvent::Kind kind) {
  switch (kind) {
    case AudioEvent::Kind::Play:
      return "Play";
    case AudioEvent::Kind::PlayOneShot:
      return "PlayOneShot";
    case AudioEvent::Kind::SetVolume:
      return "SetVolume";
    case AudioEvent::Kind::Pause:
      return "Pause";
    case AudioEvent::Kind::Resume:
      return "Resume";
    case AudioEvent::Kind::Stop:
      return "Stop";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "?";
}

double RecordingAudioDevice::Now() const {
  return clock_.unscaledTime();
}

void RecordingAudioDevice::Record(AudioEvent::Kind kind, const AudioSource& source,
                                  std::string clip, bool loop, float volume) {
  // The path is stored as text, so the event stays readable after the source is renamed or
  // destroyed.
  events_.push_back({kind, Now(), source.gameObject() ? source.gameObject()->path() : "",
                     std::move(clip), loop, volume});
}

void RecordingAudioDevice::Play(const AudioSource& source, const AudioClip& clip, bool loop,
                                float volume) {
  // A whole new entry, so playing again also drops an earlier pause and its paused time.
  playing_[&source] = {clip.duration(), loop, Now()};
  Record(AudioEvent::Kind::Play, source, clip.name(), loop, volume);
}

void RecordingAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip,
                                       float volume) {
  // Leaves playing_ alone, so one-shots never affect IsPlaying.
  Record(AudioEvent::Kind::PlayOneShot, source, clip.name(), false, volume);
}

void RecordingAudioDevice::SetVolume(const AudioSource& source, float volume) {
  Record(AudioEvent::Kind::SetVolume, source, {}, false, volume);
}

void RecordingAudioDevice::Pause(const AudioSource& source) {
  auto it = playing_.find(&source);
  // A second Pause keeps the first moment; moving it would count the time in between as played.
  if (it != playing_.end() && it->second.pausedAt < 0) it->second.pausedAt = Now();
  Record(AudioEvent::Kind::Pause, source);
}

void RecordingAudioDevice::Resume(const AudioSource& source) {
  auto it = playing_.find(&source);
  if (it != playing_.end() && it->second.pausedAt >= 0) {
    it->second.pausedFor += Now() - it->second.pausedAt;
    it->second.pausedAt = -1;
  }
  Record(AudioEvent::Kind::Resume, source);
}

void RecordingAudioDevice::Stop(const AudioSource& source) {
  playing_.erase(&source);
  Record(AudioEvent::Kind::Stop, source);
}

bool RecordingAudioDevice::IsPlaying(const AudioSource& source) const {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return false;
  const Playing& p = it->second;
  if (p.pausedAt >= 0) return false;
  // A clip of 5 seconds started at 10 and paused for 2 ends at 17, and at exactly 17 it no longer
  // counts as playing.
  return p.loop || Now() < p.startedAt + p.pausedFor + p.length;
}

}  // namespace rt
