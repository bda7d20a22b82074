/*
 * Each world's audio starts on a recorder that reads that world's clock.
 */
#include "runtime/audio/audio_device.h"

#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/world.h"

namespace rt {

AudioSystem::AudioSystem(World& world)
    : device_(std::make_unique<RecordingAudioDevice>(world.clock())) {}

}  // namespace rt
