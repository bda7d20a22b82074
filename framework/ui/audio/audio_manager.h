#pragma once
// The three audio channels of the scene, the background tracks played at random, and the
// pause of the music while a video advert plays.

#include <string>
#include <vector>

#include "framework/ui/audio/audio_player.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq {

class AudioManager final : public Singleton<AudioManager> {
  RT_COMPONENT(AudioManager, Singleton<AudioManager>)

 public:
  rt::Ref<AudioPlayer> MusicPlayer, SfxPlayer, VoicePlayer;
  // Resource paths of the background tracks.
  std::vector<std::string> MusicList;
  // The music was on (and so was paused) when the running video started.
  bool musicIsOn = false;

  // A track of MusicList picked at random, on the music channel; nothing for an empty list.
  void PlayRandomMusic();
  // Around a video advert: the music pauses only when it is on, and comes back only then.
  void VideoPlayStart();
  void VideoPlayCancel();

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
