#include "runtime/audio/audio_device.h"

#include "runtime/audio/recording_audio_device.h"

namespace rt {

AudioSystem::AudioSystem(World& world)
    : device_(std::make_unique<RecordingAudioDevice>(world)) {}

}  // namespace rt
