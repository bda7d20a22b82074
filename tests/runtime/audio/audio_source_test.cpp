/*
 * Plays clips through audio sources and compares the calls that reach a recording device, written
 * out as text lines with their times. The world's clock is moved by hand in seconds, so a clip's
 * playing time is simulated and nothing waits for real sound. Each test checks isPlaying and the
 * device calls together, because some changes, such as a clip running out, send the device
 * nothing.
 */
#include "runtime/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"

namespace rt {
namespace {

using ::testing::ElementsAre;

// The clip holds no sample data; its name and length are enough for these tests.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
  return std::make_shared<AudioClip>(name, std::vector<uint8_t>{}, seconds);
}

// "<time> <kind> <source> <clip> <volume>" for every recorded call.
std::vector<std::string> Calls(const rt::test::World& w) {
  std::vector<std::string> out;
  for (const AudioEvent& e : w.Audio()) {
    char line[160];
    // Events without a clip leave that place empty, which is why the expected lines for Pause,
    // Resume, SetVolume and Stop have two spaces before the volume.
    std::snprintf(line, sizeof line, "%.2f %s %s %s %.2f%s", e.time,
                  std::string(AudioEventKindName(e.kind)).c_str(), e.source.c_str(), e.clip.c_str(),
                  double(e.volume), e.loop ? " loop" : "");
    out.emplace_back(line);
  }
  return out;
}

// The clip lasts 1 s. It plays 0.5 s, rests for 2 s, then plays 0.4 s, making 0.9 s, so it is
// still playing; another 0.2 s takes it past the end. No Stop is recorded when it runs out.
TEST(AudioSource, PlayingLastsTheClipsLengthNotCountingPauses) {
  rt::test::World w;
  auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  sfx->clip = Clip("Audio/win", 1.0);
  sfx->set_volume(0.5f);
  sfx->Play();
  EXPECT_TRUE(sfx->isPlaying());
  w.Advance(0.5);
  sfx->Pause();
  EXPECT_FALSE(sfx->isPlaying());
  w.Advance(2);
  sfx->UnPause();
  w.Advance(0.4);
  EXPECT_TRUE(sfx->isPlaying());
  w.Advance(0.2);
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_THAT(Calls(w), ElementsAre("0.00 Play Sfx Audio/win 0.50", "0.50 Pause Sfx  0.00",
                                    "2.50 Resume Sfx  0.00"));
}

TEST(AudioSource, LoopsOneShotsMuteAndStop) {
  rt::test::World w;
  auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  music->clip = Clip("Audio/bgm", 1.0);
  music->loop = true;
  music->Play();
  // The one-shot carries its own volume and leaves the looping clip playing.
  music->PlayOneShot(Clip("Audio/click", 0.1), 0.5f);
  w.Advance(5);
  EXPECT_TRUE(music->isPlaying());
  // Each of the three setters sends the volume that is actually heard: 0 on muting, 0 again for
  // the change made while muted, and 0.80 once unmuted.
  music->set_mute(true);
  music->set_volume(0.8f);  // stays silent while muted
  music->set_mute(false);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_THAT(Calls(w), ElementsAre("0.00 Play Music Audio/bgm 1.00 loop",
                                    "0.00 PlayOneShot Music Audio/click 0.50",
                                    "5.00 SetVolume Music  0.00", "5.00 SetVolume Music  0.00",
                                    "5.00 SetVolume Music  0.80", "5.00 Stop Music  0.00"));
}

TEST(AudioSource, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
  rt::test::World w;
  auto* voice = GameObject::Create("Voice")->AddComponent<AudioSource>();
  voice->clip = Clip("Audio/check", 3);
  voice->set_enabled(false);
  voice->Play();
  EXPECT_TRUE(w.HasLog("Play: the audio source on Voice is disabled", LogLevel::Warning));
  voice->set_enabled(true);
  voice->Play();
  // Deactivating the object sends the one Stop. Activating it again does not resume the clip, so
  // no second Play follows.
  voice->gameObject()->SetActive(false);
  EXPECT_FALSE(voice->isPlaying());
  voice->gameObject()->SetActive(true);
  voice->Stop();  // already stopped: nothing more to tell the device
  EXPECT_THAT(Calls(w), ElementsAre("0.00 Play Voice Audio/check 1.00", "0.00 Stop Voice  0.00"));
}

}  // namespace
}  // namespace rt
