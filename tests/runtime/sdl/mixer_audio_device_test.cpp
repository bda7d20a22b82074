/*
 * Plays generated sounds through AudioSource and asks SDL_mixer itself which channels are busy and
 * how loud they are. SetUp opens the device and hands it to the world's AudioSystem, and the
 * fixture keeps a plain pointer for inspection. Volumes are on SDL_mixer's scale of 0 to 128.
 * Playback runs in real time, so clip lengths are chosen against the waits and checks in each
 * test.
 */
#include "runtime/sdl/mixer_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/sdl/sdl_fixture.h"

namespace rt::sdl::test {
namespace {

// A mono 16-bit PCM WAV file of `seconds` of a quiet tone.
std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
  // Each mono sample takes two bytes: 0.05 seconds gives 1102 samples and 2204 bytes.
  const uint32_t rate = 22050, samples = uint32_t(seconds * rate), data = samples * 2;
  std::vector<uint8_t> b;
  // WAV numbers are little-endian, so the lowest byte goes first.
  const auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  const auto u16 = [&b](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  const auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain before the samples.
  tag("RIFF"), u32(36 + data), tag("WAVE");
  // Format block of 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per frame,
  // bits per sample.
  tag("fmt "), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  tag("data"), u32(data);
  // A square wave with a period of 50 samples, which is 441 Hz at this rate.
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(i % 50 < 25 ? 300 : -300));
  return AudioClip::Decode(name, std::move(b));
}

class MixerTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    auto device = MixerAudioDevice::Open(&error);
    ASSERT_TRUE(device) << error;
    // Taken before the move, since ownership then passes to the audio system; the pointer must not
    // be used once world_ has let the device go.
    mixer_ = device.get();
    world_.world().Extension<AudioSystem>().SetDevice(std::move(device));
  }

  AudioSource* Source(const std::string& name) {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }
  // Waits (at most five seconds) for the condition, as the dummy driver plays in real time.
  static bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The volumes of the channels that play, in channel order.
  std::vector<int> PlayingVolumes() const {
    std::vector<int> volumes;
    for (int ch = 0; ch < mixer_->channels(); ++ch) {
      // Mix_Playing also counts paused channels, and a volume of -1 reads the setting without
      // changing it.
      if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
    }
    return volumes;
  }

  rt::test::World world_;
  MixerAudioDevice* mixer_ = nullptr;
};

TEST_F(MixerTest, AClipPlaysToItsEndThroughTheDummyDevice) {
  AudioSource* source = Source("Sfx");
  source->clip = Tone("Audio/Beep", 0.05);
  ASSERT_TRUE(source->clip);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(Eventually([&] { return !source->isPlaying(); }));
  EXPECT_FALSE(world_.HasLog("audio:", LogLevel::Warning));
}

TEST_F(MixerTest, LoopsHoldTheirChannelWhileOneShotsTakeFreeOnes) {
  AudioSource* music = Source("Music");
  music->clip = Tone("Audio/Music", 0.2);
  music->loop = true;
  music->set_volume(0.5f);
  music->Play();
  AudioSource* sfx = Source("Sfx");
  // One second is long enough that all twenty shots still sound when the channels are counted.
  const auto click = Tone("Audio/Click", 1.0);
  for (int i = 0; i < 20; ++i) sfx->PlayOneShot(click);  // more than the mixer began with
  EXPECT_EQ(PlayingVolumes().size(), 21u);
  EXPECT_GE(mixer_->channels(), 21);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the loop's first end
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(sfx->isPlaying());  // one-shots are not the source's clip

  sfx->Stop();
  // Stopping the effects source leaves only the music, at 0.5 * 128 = 64.
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{64}));
  music->set_volume(0.25f);
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{32}));
  music->set_mute(true);
  EXPECT_EQ(PlayingVolumes(), (std::vector<int>{0}));
}

TEST_F(MixerTest, PauseAndResumeActOnEverythingTheSourcePlays) {
  AudioSource* music = Source("Music");
  music->clip = Tone("Audio/Music", 0.2);
  music->loop = true;
  music->Play();
  music->PlayOneShot(Tone("Audio/Voice", 1.0), 0.5f);
  // The clip took the first channel at full volume; the one-shot follows at half.
  ASSERT_EQ(PlayingVolumes(), (std::vector<int>{128, 64}));
  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  // With -1, Mix_Paused returns how many channels are paused: the clip's and the one-shot's.
  EXPECT_EQ(Mix_Paused(-1), 2);
  music->UnPause();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Mix_Paused(-1), 0);
  // Playing again replaces the clip on the source's channel, leaving the one-shot alone.
  music->Play();
  EXPECT_EQ(PlayingVolumes().size(), 2u);
  music->Stop();
  EXPECT_TRUE(PlayingVolumes().empty());
}

TEST_F(MixerTest, ClipsAreDecodedOncePerContentAndLetGoBeyondTheBudget) {
  AudioSource* sfx = Source("Sfx");
  const auto a = Tone("Audio/Click", 0.1);
  sfx->PlayOneShot(a);
  sfx->PlayOneShot(Tone("Audio/Click", 0.1));  // the same file loaded again
  const size_t once = mixer_->decodedBytes();
  EXPECT_GT(once, 0u);
  sfx->PlayOneShot(Tone("Audio/Click", 0.2));  // a patch: same name, new sound
  EXPECT_GT(mixer_->decodedBytes(), once);
  sfx->Stop();

  std::string error;
  // The budget is what the first device held after two equal clicks. Audio/Other is as long as the
  // click, so a total of `once` at the end means that a single sound is kept, and that the two
  // clicks had shared one decoding.
  auto small = MixerAudioDevice::Open(&error, once);
  ASSERT_TRUE(small) << error;
  AudioSource& other = *Source("Other");
  small->Play(other, *a, false, 1);
  // The first sound has to stop before the next one plays, so that it may be dropped.
  small->Stop(other);
  small->PlayOneShot(other, *Tone("Audio/Other", 0.1), 1);
  EXPECT_EQ(small->decodedBytes(), once);  // the first sound, no longer playing, went
}

}  // namespace
}  // namespace rt::sdl::test
