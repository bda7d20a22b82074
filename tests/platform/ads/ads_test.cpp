/*
 * Drives adverts through a hosted client and checks which native advert calls reach the platform
 * side, with what arguments and how often. Each test starts a HostedClient, waits for the start to
 * end, calls AdsModule or AdService, then advances simulated time so that waits run out and
 * replies arrive before the calls are counted. A JSON script given to the client sets how the
 * native side answers. Some hooks, such as the connect dialog, are static and outlast one client,
 * so the tests that depend on them set them explicitly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/services.h"
#include "core/connection/network_module.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/audio/audio_player.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/ads_module.h"
#include "platform/ads/show_float_native_ads.h"
#include "runtime/assets/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/audio/recording_audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "tests/core/native/hosted_client.h"

namespace xq {
namespace {

using testing::HostedClient;

// An element 200 x 60 pixels whose top-left corner is at (200, 450) from the lower left of
// an 800 x 600 screen.
rt::RectTransform* Element(rt::test::World& world, const std::string& name = "Element") {
  // The place is sent as fractions of the screen, so the screen size is fixed first. With the
  // pivot at the lower-left corner, y 390 is the bottom edge, and the height of 60 puts the top
  // edge at 390 + 60 = 450.
  world.SetScreen(800, 600);
  rt::RectTransform& rect = rt::GameObject::Create(name)->transform();
  rect.set_pivot({0, 0});
  rect.set_anchoredPosition({200, 390});
  rect.set_sizeDelta({200, 60});
  return &rect;
}

// The result follows the order of kAdverts, not the order of the calls, and holds a name once
// however often it was called. Expected lists must therefore be written in the order of this
// table.
std::vector<std::string> CalledAdverts(const HostedClient& hosted) {
  static const char* const kAdverts[] = {
      "showBannerAds", "hideBannerAds", "showInterAds", "showVideoAds", "showNativeAds",
      "hideNativeAds", "showFloatAds",  "hideFloatAds", "showBoxAds",   "hideBoxAds"};
  std::vector<std::string> called;
  for (const char* name : kAdverts) {
    if (!hosted.Calls(name).empty()) called.emplace_back(name);
  }
  return called;
}

// A player counts as paid when vip is set or removeAdv is above 0; either alone must give the same
// list of calls.
struct PaidCase {
  const char* name;
  bool vip;
  int64_t removeAdv;
  std::vector<std::string> called;
};

class AdvertsForPaidPlayers : public ::testing::TestWithParam<PaidCase> {};

TEST_P(AdvertsForPaidPlayers, SkipOnlyTheAdvertsThatTheRuleCovers) {
  const PaidCase& c = GetParam();
  HostedClient hosted;
  hosted.StartAndWait();
  // The sources are functions, so the module asks for the player's state rather than being handed
  // a fixed value. They are installed before the first advert request, which already depends on
  // them.
  AdsModule::InstallPaidPlayerSources({[&] { return c.vip; }, [&] { return c.removeAdv; }});
  AdsModule& ads = *hosted.client().Ads;
  rt::RectTransform* rect = Element(hosted.world());
  int callbacks = 0;
  const auto count = [&](const JObjectPtr&) { ++callbacks; };
  ads.ShowBanner("", count, count);
  ads.HideBanner();
  ads.ShowInter(AdsModule::QuitFromBoard, count, count);
  ads.ShowNative(rect, "");
  ads.HideNative();
  ads.ShowFloat(rect, "");
  ads.HideFloat();
  ads.ShowBox(rect, "");
  ads.HideBox();
  ads.ShowVideo("", nullptr, nullptr);
  // The callbacks come with the native replies, so time has to pass before they are counted.
  hosted.Advance(3);
  EXPECT_EQ(CalledAdverts(hosted), c.called);
  EXPECT_EQ(callbacks, c.vip || c.removeAdv > 0 ? 0 : 3);  // banner start; inter start, finish
}

// What still reaches the native side for a paid player: videos, which the player asks for, box
// adverts, and the hiding of banners and floats. Hiding a native advert is absent, so that call is
// skipped together with its show.
const std::vector<std::string> kAlways = {"hideBannerAds", "showVideoAds", "hideFloatAds",
                                          "showBoxAds", "hideBoxAds"};

// The case's name becomes the end of the test's name, so it must be unique and made of letters and
// digits. The Free case expects all ten calls, in the order of kAdverts.
INSTANTIATE_TEST_SUITE_P(
    Adverts, AdvertsForPaidPlayers,
    ::testing::Values(PaidCase{"Vip", true, 0, kAlways}, PaidCase{"AdvertFree", false, 60, kAlways},
                      PaidCase{"Free",
                               false,
                               0,
                               {"showBannerAds", "hideBannerAds", "showInterAds", "showVideoAds",
                                "showNativeAds", "hideNativeAds", "showFloatAds", "hideFloatAds",
                                "showBoxAds", "hideBoxAds"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The parts are left, top, width and height: 200/800 = 0.25, (600 - 450)/600 = 0.25, 200/800 =
// 0.25 and 60/600 = 0.1. The vertical one is measured down from the top, while the layout's y runs
// upwards.
TEST(AdvertPlaces, CornerInfoIsTheElementInScreenFractionsFromTheTopLeft) {
  HostedClient hosted;
  hosted.StartAndWait();
  rt::RectTransform* rect = Element(hosted.world());
  EXPECT_EQ(AdsModule::GetCornerInfo(*rect), "0.25|0.25|0.25|0.1");
  hosted.client().Ads->ShowNative(rect, "");
  EXPECT_EQ(hosted.Calls("showNativeAds").at(0)["args"]->ToString(),
            R"(["","0.25|0.25|0.25|0.1"])");

  // Without an element there is no place to send: the request is logged and dropped, so the count
  // of native adverts stays at the 1 made above.
  hosted.client().Ads->ShowNative(nullptr, "");
  hosted.client().Ads->ShowBox(nullptr, "");
  EXPECT_TRUE(hosted.world().HasLog("[AdModule]:ShowNative Rect is NULL"));
  EXPECT_TRUE(hosted.world().HasLog("[AdModule]:ShowBox Rect is NULL"));
  EXPECT_EQ(hosted.Calls("showNativeAds").size(), 1u);
  EXPECT_TRUE(hosted.Calls("showBoxAds").empty());
}

TEST(AdvertPlaces, AnAdvertElementShowsAfterItsWaitAndHidesWhenDisabled) {
  HostedClient hosted;
  hosted.StartAndWait();
  rt::RectTransform* floatElement = Element(hosted.world(), "Float");
  // The type is left at its default here, which makes this a float advert; the second element sets
  // NativeAds explicitly.
  auto* floating = floatElement->gameObject()->AddComponent<ShowFloatNativeAds>();
  floating->waitTime = 2;
  rt::RectTransform* nativeElement = Element(hosted.world(), "Native");
  auto* native = nativeElement->gameObject()->AddComponent<ShowFloatNativeAds>();
  native->type = NativeAdsType::NativeAds;
  native->waitTime = 0.5f;

  // The two waits are 2 and 0.5 seconds. After 1 second only the native advert is due; after 1 +
  // 1.2 = 2.2 seconds the float advert is too.
  hosted.Advance(1);
  EXPECT_EQ(CalledAdverts(hosted), std::vector<std::string>{"showNativeAds"});
  hosted.Advance(1.2);
  EXPECT_EQ(CalledAdverts(hosted), (std::vector<std::string>{"showNativeAds", "showFloatAds"}));
  EXPECT_EQ(hosted.Calls("showFloatAds").at(0)["args"][1]->AsString(), "0.25|0.25|0.25|0.1");

  // The hide calls are expected at once, with no step in between: disabling the element sends them
  // directly.
  floatElement->gameObject()->SetActive(false);
  nativeElement->gameObject()->SetActive(false);
  EXPECT_EQ(hosted.Calls("hideFloatAds").size(), 1u);
  EXPECT_EQ(hosted.Calls("hideNativeAds").size(), 1u);

  // Hidden before its wait is over: no advert comes up later.
  rt::RectTransform* brief = Element(hosted.world(), "Brief");
  brief->gameObject()->AddComponent<ShowFloatNativeAds>()->waitTime = 1;
  // One step lets the component begin its wait before it is disabled; the 2 seconds that follow
  // would be long enough for its wait of 1.
  hosted.Step();
  brief->gameObject()->SetActive(false);
  hosted.Advance(2);
  EXPECT_EQ(hosted.Calls("showFloatAds").size(), 1u);
  // Disabling sends the hide call even though this element's advert never appeared, so the count
  // goes from 1 to 2.
  EXPECT_EQ(hosted.Calls("hideFloatAds").size(), 2u);
}

// Looks the service up at each call, so it needs a started client and follows the one of the
// running test. The throw turns a missing service into a test failure instead of a null
// dereference.
AdService& Service() {
  AdService* service = Services::Ad<AdService>();
  if (!service) throw std::runtime_error("no advert service");
  return *service;
}

TEST(Interstitials, AreShownEveryNthRequestOfTheirPlacement) {
  HostedClient hosted;
  hosted.StartAndWait();
  // With a target of 3, requests 3 and 6 show an advert and start the count again, so the seventh
  // request leaves it at 1.
  hosted.client().Config->UpdateServerConfig(JObject::Parse(R"({"InterAd":{"QuitFromBoard":3}})"));
  std::vector<bool> shown;
  for (int i = 0; i < 7; ++i) {
    const size_t before = hosted.Calls("showInterAds").size();
    Service().ShowInter(AdsModule::QuitFromBoard);
    shown.push_back(hosted.Calls("showInterAds").size() > before);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
  EXPECT_TRUE(hosted.world().HasLog("[QuitFromBoard] => ShowInter"));

  // This placement has no entry in the config and so no pacing: both requests show, which makes 2
  // + 2 = 4.
  for (int i = 0; i < 2; ++i) Service().ShowInter(AdsModule::OnlineGameOver);
  EXPECT_EQ(hosted.Calls("showInterAds").size(), 4u);

  // The counter of QuitFromBoard stands at 1 and carries on under the new target.
  hosted.client().Config->UpdateServerConfig(JObject::Parse(R"({"InterAd":{"QuitFromBoard":2}})"));
  // The request takes the counter from 1 to 2 and meets the new target. Had the update reset the
  // counter, it would stand at 1 and nothing would show.
  Service().ShowInter(AdsModule::QuitFromBoard);
  EXPECT_EQ(hosted.Calls("showInterAds").size(), 5u);
}

TEST(Interstitials, WithoutPacingEveryRequestShowsAndItsCallbacksRun) {
  HostedClient hosted;
  hosted.StartAndWait();
  std::vector<std::string> seen;
  // The service takes the finish callback first and the start callback second, the reverse of the
  // order in which they run.
  Service().ShowInter(
      AdsModule::QuitFromBoard, [&] { seen.push_back("finish"); },
      [&] { seen.push_back("start"); });
  EXPECT_TRUE(Service().CheckInter(AdsModule::QuitFromBoard));
  hosted.Step(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "finish"}));
}

// One scripted answer and its outcome. The result is 1 for a video watched to the end, 0 for one
// that was not, -1 when none is ready, and 99 is this test's own mark for a task that never
// completes.
struct VideoCase {
  const char* name;
  const char* script;
  int result;
  std::vector<std::string> seen;  // startCb and finishCb
  const char* tip;                // the tip's key, or ""
};

class RewardedVideo : public ::testing::TestWithParam<VideoCase> {};

// Copies the awaited value into the caller's optional, which stays empty while the task is
// pending. The reference is used after the first suspension, so the optional must outlive the
// wait.
rt::Task<void> Store(rt::Task<int32_t> video, std::optional<int32_t>& result) {
  result = co_await video;
}

// Asks for a video twice, once with callbacks and once as a task, because both forms must agree on
// whether the reward is due.
TEST_P(RewardedVideo, GrantsOnlyAVideoWatchedToTheEnd) {
  const VideoCase& c = GetParam();
  HostedClient hosted(c.script);
  hosted.StartAndWait();
  std::vector<std::string> seen;
  Service().ShowVideo(
      false, [&] { seen.push_back("finish"); }, [&] { seen.push_back("start"); });
  hosted.Advance(3);
  EXPECT_EQ(seen, c.seen);
  EXPECT_TRUE(!*c.tip || hosted.world().HasLog(c.tip)) << c.tip;

  std::optional<int32_t> result;
  rt::Spawn(Store(Service().ShowVideoAsync(false), result));
  hosted.Advance(3);
  if (c.result == 99) {
    EXPECT_FALSE(result.has_value());
  } else {
    EXPECT_EQ(result, c.result);
  }
  // Readiness is checked before the native call, so nothing is sent when no video is ready;
  // otherwise each of the two requests sends one.
  EXPECT_EQ(hosted.Calls("showVideoAds").size(), c.result == -1 ? 0u : 2u);
}

// A reward needs a reply whose Status is true: false, a missing Status and text that is not JSON
// all count as not watched. A finish reported twice must still run the callback once, and a finish
// that never comes leaves only "start" and a pending task.
INSTANTIATE_TEST_SUITE_P(
    Adverts, RewardedVideo,
    ::testing::Values(
        VideoCase{"NoneReady",
                  R"({"answers":{"isVideoAdsReady":{"value":false}}})",
                  -1,
                  {},
                  "No_Video_See"},
        VideoCase{"Watched", "", 1, {"start", "finish"}, ""},
        VideoCase{
            "FinishedTwice",
            R"({"answers":{"showVideoAds":{"finish":{"value":{"Status":true},"twice":true}}}})",
            1,
            {"start", "finish"},
            ""},
        VideoCase{"NotWatched",
                  R"({"answers":{"showVideoAds":{"finish":{"value":{"Status":false}}}}})",
                  0,
                  {"start"},
                  "UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"},
        VideoCase{"NoStatus",
                  R"({"answers":{"showVideoAds":{"finish":{"value":{}}}}})",
                  0,
                  {"start"},
                  "UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"},
        VideoCase{"NotJson",
                  R"({"answers":{"showVideoAds":{"finish":{"text":"done!"}}}})",
                  0,
                  {"start"},
                  "UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2"},
        VideoCase{"NeverFinished",
                  R"({"answers":{"showVideoAds":{"finish":{"never":true}}}})",
                  99,
                  {"start"},
                  ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RewardedVideoMusic, PausesWhileTheVideoPlays) {
  // The finish is delayed by 1 second so that the test can look at the music while the video is
  // still playing.
  HostedClient hosted(
      R"({"answers":{"showVideoAds":{"finish":{"value":{"Status":true},"delay":1}}}})");
  hosted.StartAndWait();
  rt::GameObject* root = rt::GameObject::Create("AudioManager");
  rt::GameObject* music = rt::GameObject::Create("Music", &root->transform());
  music->AddComponent<rt::AudioSource>()->loop = true;
  auto* player = music->AddComponent<AudioPlayer>();
  root->AddComponent<AudioManager>()->MusicPlayer = player;
  // The clip lasts 60 seconds and loops, so the music does not end by itself during the test.
  player->Play(std::make_shared<rt::AudioClip>("Theme", std::vector<uint8_t>(16), 60.0));
  const auto kinds = [&] {
    std::vector<std::string> out;
    for (const rt::AudioEvent& e : hosted.world().Audio())
      out.emplace_back(rt::AudioEventKindName(e.kind));
    return out;
  };
  Service().ShowVideo(false, [] {});
  hosted.Step(3);
  EXPECT_EQ(kinds().back(), "Pause");
  // 1.5 seconds go past the delay of 1, so the video has finished and the last audio event must be
  // the resume.
  hosted.Advance(1.5);
  EXPECT_EQ(kinds().back(), "Resume");
}

TEST(RewardedVideoConnection, TheRewardWaitsForTheLoginWhenTheLinkIsDown) {
  HostedClient hosted;
  hosted.StartAndWait();
  AdService::InstallConnectDialog(nullptr);  // the wait of a client without a connect dialog
  ASSERT_FALSE(hosted.client().Network->IsLogin);
  int granted = 0;
  Service().ShowVideo(true, [&] { ++granted; });
  std::optional<int32_t> result;
  rt::Spawn(Store(Service().ShowVideoAsync(true), result));
  // Enough time for both videos to finish, so from here only the missing login holds the rewards
  // back.
  hosted.Advance(3);
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(result.has_value());

  // The flag is set before the event so that whatever the event runs already finds the client
  // logged in.
  hosted.client().Network->IsLogin = true;
  NetworkModule::EvtConnect.Trigger();
  hosted.Step(2);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(result, 1);
  // A wait is used up by the first event; a second connect must not grant the same reward again.
  NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(granted, 1);
}

TEST(RewardedVideoConnection, AnInstalledConnectDialogRunsTheReward) {
  HostedClient hosted;
  hosted.StartAndWait();
  std::vector<AdService::Action> waiting;
  // The dialog is handed the reward as an action and decides when to run it. Keeping it in a list
  // lets the test see that nothing is granted until the action is called.
  AdService::InstallConnectDialog([&](AdService::Action action) { waiting.push_back(action); });
  int granted = 0;
  Service().ShowVideo(true, [&] { ++granted; });
  hosted.Advance(3);
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(granted, 0);
  waiting[0]();
  EXPECT_EQ(granted, 1);
  // The hook is static and refers to the local list, so it is taken out before the list goes away.
  AdService::InstallConnectDialog(nullptr);
}

}  // namespace
}  // namespace xq
