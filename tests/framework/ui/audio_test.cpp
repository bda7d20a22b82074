// The audio channels of the packaged menu scene on the recording audio device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/audio/auto_audio_btn.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/prefs.h"
#include "runtime/core/random.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"
#include "tests/framework/ui/hook_journal.h"
#include "tests/framework/ui/menu_scene.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

using Kind = rt::AudioEvent::Kind;
using ZUI::testing::Must;

class Audio : public MenuScene {
 protected:
  // The track test replays this seed, so the two must be changed together.
  Audio() : MenuScene({.seed = 11}) {}
  AudioManager& audio() { return Must(AudioManager::Ins); }
  // The events of one channel's object ("Music", "Sfx", "Voice"), as "kind clip".
  std::vector<std::string> EventsOf(const std::string& channel) {
    std::vector<std::string> out;
    for (const rt::AudioEvent& e : w.Audio()) {
      // The path is compared whole, so events of the other channels stay out.
      if (e.source != "AudioManager/" + channel) continue;
      // An event without a clip is just its kind, with no blank after it.
      out.push_back(std::string(rt::AudioEventKindName(e.kind)) +
                    (e.clip.empty() ? "" : " " + e.clip));
    }
    return out;
  }
};

TEST_F(Audio, EffectsPlayOverEachOtherAndNothingWhileOff) {
  AudioPlayer& sfx = Must(audio().SfxPlayer.get());
  sfx.Play("Audio/Audio_BtnClick");
  // No frame passes between the two calls; the second is a one-shot of its own and does not
  // replace the first.
  sfx.Play("Audio/Audio_BtnClick");
  EXPECT_THAT(EventsOf("Sfx"), ::testing::ElementsAre("PlayOneShot Audio/Audio_BtnClick",
                                                      "PlayOneShot Audio/Audio_BtnClick"));
  sfx.SetVol(0);
  // Counts the events of all channels, so a stray event elsewhere would show too.
  const size_t before = w.Audio().size();
  sfx.Play("Audio/Audio_BtnClick");
  // This clip was not played before, so the missing log entry below shows that a silent channel
  // returns without even trying to load.
  sfx.Play("Audio/NotLoadedWhileOff");
  EXPECT_EQ(w.Audio().size(), before);
  EXPECT_EQ(Must(sfx.source()).clip, nullptr);
  EXPECT_FALSE(w.HasLog("NotLoadedWhileOff"));
}

TEST_F(Audio, MusicOffStopsAtOnceAndTheVolumeIsKept) {
  AudioPlayer& music = Must(audio().MusicPlayer.get());
  audio().PlayRandomMusic();
  EXPECT_TRUE(music.source()->isPlaying());
  music.SetVol(0);
  // Checked without a frame in between: the stop happens inside SetVol.
  EXPECT_FALSE(music.source()->isPlaying());
  // -1 stands for an absent entry, since 0 is a real volume. MusicVol was written and SfxVol was
  // not.
  EXPECT_EQ(rt::PlayerPrefs::GetFloat("MusicVol", -1), 0);
  EXPECT_EQ(rt::PlayerPrefs::GetFloat("SfxVol", -1), -1);  // the channels are kept apart
  // Asking for music again must not override the player's choice.
  audio().PlayRandomMusic();
  EXPECT_FALSE(music.source()->isPlaying());
}

TEST(AudioVolumes, AreReadBackByANewWorld) {
  const test::TempFolder folder("xq-audio");
  const std::string data = folder.path().string();
  {
    // The inner block ends the first world before the second opens the same folder, so the volume
    // can come back only through what was saved there.
    rt::test::World first({.assets = XQ_PACKAGED_ASSETS, .data = data});
    first.LoadScene("Scenes/Menu");
    Must(Must(AudioManager::Ins).MusicPlayer.get()).SetVol(0);
  }
  rt::test::World second({.assets = XQ_PACKAGED_ASSETS, .data = data});
  second.LoadScene("Scenes/Menu");
  AudioManager& audio = Must(AudioManager::Ins);
  EXPECT_EQ(Must(audio.MusicPlayer.get()).Vol(), 0);
  // The untouched channel starts at full volume.
  EXPECT_EQ(Must(audio.SfxPlayer.get()).Vol(), 1);
}

TEST_F(Audio, MusicOnAgainPlaysASeededRandomTrack) {
  AudioPlayer& music = Must(audio().MusicPlayer.get());
  music.SetVol(0);
  music.SetVol(1);
  // A fresh source with the fixture's seed repeats the draw, and the test picks the expected track
  // from the same list with it.
  rt::RandomSource replay(11);
  const std::string expected = audio().MusicList[static_cast<size_t>(replay.Range(0, 2))];
  audio().PlayRandomMusic();
  // Contains is used because switching the volume off and on may record events of its own.
  EXPECT_THAT(EventsOf("Music"), ::testing::Contains("Play " + expected));
  rt::AudioSource& source = Must(music.source());
  EXPECT_TRUE(source.loop);
  EXPECT_EQ(Must(source.clip.get()).name(), expected);
}

TEST_F(Audio, AVideoPausesAndResumesOnlyMusicThatWasOn) {
  AudioPlayer& music = Must(audio().MusicPlayer.get());
  audio().PlayRandomMusic();
  // Starting a video pauses the music without changing its volume, so cancelling can bring it
  // back.
  audio().VideoPlayStart();
  EXPECT_FALSE(music.source()->isPlaying());
  audio().VideoPlayCancel();
  EXPECT_TRUE(music.source()->isPlaying());

  music.SetVol(0);
  const size_t before = w.Audio().size();
  // With music off the pair must be silent: a resume that did not check the setting would start
  // music the player had switched off.
  audio().VideoPlayStart();
  audio().VideoPlayCancel();
  EXPECT_EQ(w.Audio().size(), before);
  EXPECT_FALSE(audio().musicIsOn);
}

TEST_F(Audio, AnEmptyMusicListPlaysNothing) {
  // With no track there is no index to draw, and nothing may reach the device.
  audio().MusicList.clear();
  audio().PlayRandomMusic();
  EXPECT_TRUE(EventsOf("Music").empty());
}

TEST_F(Audio, AClickWithAMissingClipIsLoggedAndTheFramesGoOn) {
  rt::GameObject* button = rt::GameObject::Create("Button", &Must(w.Find("Canvas")).transform());
  button->AddComponent<rt::Image>();
  button->AddComponent<rt::Button>();
  button->AddComponent<AutoAudioBtn>()->AudioClipPath = "Audio/Missing";
  w.Step();
  w.Click("Canvas/Button");
  w.Step(2);
  // The failed load ends as an error in the log and not as an exception that stops the frame.
  EXPECT_TRUE(w.HasLog("Audio/Missing", rt::LogLevel::Error));
  EXPECT_TRUE(EventsOf("Sfx").empty());

  // The same button works after its path is changed, so the path is read at the click and not kept
  // from the start.
  button->GetComponent<AutoAudioBtn>()->AudioClipPath = "Audio/Audio_BtnClick";
  w.Click("Canvas/Button");
  w.Step();
  EXPECT_THAT(EventsOf("Sfx"), ::testing::ElementsAre("PlayOneShot Audio/Audio_BtnClick"));
}

}  // namespace
}  // namespace xq::testing
