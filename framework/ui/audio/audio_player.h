#pragma once
// One audio channel (music, effects or voice) on an audio source: an on/off volume stored in
// the plain preferences under `saveKey`, and the way clips are played on it. On a looping
// source a clip replaces the one playing and starts from the beginning; on any other source
// clips play once, over whatever is playing.

#include <memory>
#include <string>
#include <string_view>

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class AudioPlayer final : public rt::Script {
  RT_COMPONENT(AudioPlayer, rt::Script)

 public:
  std::string saveKey = "Vol";
  float defalutVol = 1;

  float Vol() const { return _vol; }
  // Applies the volume to the source (stopping it at 0) and stores it.
  void SetVol(float vol);

  // Loads the clip through the resource loader and plays it; nothing is loaded while the
  // volume is 0. std::invalid_argument("clip") when the path gives no clip.
  void Play(std::string_view clipPath);
  // std::invalid_argument("clip") for no clip; plays nothing while the volume is 0.
  void Play(const std::shared_ptr<rt::AudioClip>& clip);

  rt::AudioSource* source() const { return source_.get(); }

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  float _vol = 1;
  rt::Ref<rt::AudioSource> source_;
};

}  // namespace xq
