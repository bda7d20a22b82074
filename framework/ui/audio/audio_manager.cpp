/*
 * Chooses what the music channel plays and holds it during a video; musicIsOn carries the decision
 * from VideoPlayStart to VideoPlayCancel.
 */
#include "framework/ui/audio/audio_manager.h"

#include "runtime/core/fields.h"
#include "runtime/core/random.h"

namespace xq {

void AudioManager::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("MusicPlayer", MusicPlayer);
  f("SfxPlayer", SfxPlayer);
  f("VoicePlayer", VoicePlayer);
  f("MusicList", MusicList);
}

void AudioManager::PlayRandomMusic() {
  if (MusicList.empty()) return;
  const int pick = rt::Random::Range(0, static_cast<int>(MusicList.size()));
  MusicPlayer->Play(MusicList[static_cast<size_t>(pick)]);
}

void AudioManager::VideoPlayStart() {
  // Only a volume of 1 or more counts as on: at 0.5 the music is left running.
  musicIsOn = MusicPlayer->Vol() >= 1;
  if (musicIsOn) MusicPlayer->source()->Pause();
}

void AudioManager::VideoPlayCancel() {
  if (musicIsOn) MusicPlayer->source()->UnPause();
}

}  // namespace xq
