// House adverts against a scripted advert service: the replies and pictures that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "platform/ads/ads_module.h"
#include "platform/ads/kavo_ad_info.h"
#include "platform/ads/kavo_ads.h"
#include "tests/core/native/hosted_client.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/loopback_http_server.h"

namespace xq {
namespace {

using test::LoopbackHttpServer;
using testing::HostedClient;

constexpr const char* kAdvert =
    R"({"code":1,"msg":"","data":{"id":7,"type":2,"url":"https://xiangqi.example/a","img":"IMG"}})";

// A client whose advert service is a loopback server answering from `replies` by path.
class HouseAdvertFaults : public ::testing::Test {
 protected:
  // The override goes in before the client is built, so that the client starts with this mode and
  // address. A TV client fetches an advert by itself during the start, so a test sets its replies
  // before calling this.
  void Start(bool tv) {
    const JObjectPtr override = JObject::New();
    override->Add("TVMode", tv);
    override->Add("KavoAdURL", service_.Url(""));
    ClientConfig::SetPackagedOverride(override);
    hosted_ = std::make_unique<HostedClient>();
    hosted_->StartAndWait();
  }
  // The client goes first, while the override and the service it uses still exist. The override is
  // static and would otherwise carry over into the next test.
  ~HouseAdvertFaults() override {
    hosted_.reset();
    ClientConfig::SetPackagedOverride(nullptr);
  }

  // Replies come over a real connection, so each step also sleeps for a real millisecond;
  // simulated time alone would run through before the server answers. The limit of 2000 steps
  // gives at least 2 seconds, and the last call of done() counts a condition met on the final
  // step.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      hosted_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  AdsModule& Ads() { return *hosted_->client().Ads; }

  // An empty optional means that the callback did not run before StepUntil gave up, which is
  // different from a callback with an empty message.
  std::optional<std::string> Fetch() {
    std::optional<std::string> error;
    Ads().KavoAds->GetAd(
        [&](bool, const std::shared_ptr<KavoAdInfo>&, const std::string& e) { error = e; });
    StepUntil([&] { return error.has_value(); });
    return error;
  }

  // Runs for the server's requests while a test may be changing the table, hence the lock. A path
  // without a reply gets a 404.
  LoopbackHttpServer::Response Reply(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto found = replies_.find(path);
    return found == replies_.end() ? LoopbackHttpServer::Response{404, "no"} : found->second;
  }
  void SetReply(const std::string& path, LoopbackHttpServer::Response reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }

  std::mutex mutex_;
  std::map<std::string, LoopbackHttpServer::Response> replies_;
  // Declared after the mutex and the table that its handler uses, so it is destroyed before them;
  // the client comes after it for the same reason.
  LoopbackHttpServer service_{
      [this](const LoopbackHttpServer::Request& request) { return Reply(request.target); }};
  std::unique_ptr<HostedClient> hosted_;
};

TEST_F(HouseAdvertFaults, AFailedFetchKeepsTheAdvertAndSaysWhy) {
  SetReply("/api/Adv/get_adv", {200, kAdvert, "application/json"});
  Start(true);
  // No fetch is called here: the advert comes from the one that the client makes at its start.
  ASSERT_TRUE(StepUntil([&] { return Ads().KavoAdInfo() != nullptr; }));
  const std::shared_ptr<KavoAdInfo> held = Ads().KavoAdInfo();
  EXPECT_EQ(held->ToJson()->ToString(),
            R"({"id":7,"type":2,"url":"https://xiangqi.example/a","img":"IMG","rewarded":false})");

  // Each reply is paired with a piece of the error it must give. The checks are strict: an id
  // written as a string or an unlisted type is refused, a code of 0 passes on the service's own
  // message, and a status of 500 fails even with a code of 1 in the body.
  const struct {
    LoopbackHttpServer::Response reply;
    std::string error;
  } cases[] = {
      {{200, "<html>busy</html>"}, "返回值为空"},
      {{200, "[1]"}, "返回值为空"},
      {{200, R"({"code":0,"msg":"广告已下线"})"}, "广告已下线"},
      {{200, R"({"code":1,"data":{"id":"8","type":1,"url":"u","img":"i"}})"}, "id"},
      {{200, R"({"code":1,"data":{"id":8,"type":3,"url":"u","img":"i"}})"}, "type 3"},
      {{200, R"({"code":1,"data":[]})"}, "not an object"},
      {{500, R"({"code":1,"data":{}})"}, "HTTP 500"},
  };
  for (const auto& c : cases) {
    SetReply("/api/Adv/get_adv", c.reply);
    const std::optional<std::string> error = Fetch();
    ASSERT_TRUE(error) << c.reply.body;
    EXPECT_NE(error->find(c.error), std::string::npos) << c.reply.body << " gave " << *error;
    // Compares the pointers, not the contents: a failed fetch must leave the very same object in
    // place.
    EXPECT_EQ(Ads().KavoAdInfo(), held) << c.reply.body;
  }
}

TEST_F(HouseAdvertFaults, AFileAddressOrAPictureThatDoesNotDecodeLeavesNoPicture) {
  const test::TempFolder folder("xq-advert-file");
  const auto secret = folder.Write("secret.png", "not for adverts");
  SetReply("/bad.png", {200, "GIF89a not a picture", "image/gif"});
  Start(true);
  // Neither address yields a picture: the file exists but holds plain text, and the service
  // answers 200 with bytes that do not decode. The callback runs in both cases, so a caller learns
  // that the load is over and has to look at the texture for the outcome.
  for (const std::string& img : {"file://" + secret.string(), service_.Url("/bad.png")}) {
    JObjectPtr data = JObject::Parse(kAdvert)["data"]->AsObject();
    data->Set("img", JToken::Create(img));
    const auto info = std::make_shared<KavoAdInfo>(data);
    bool done = false;
    info->LoadADTextureAysnc([&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; })) << img;
    EXPECT_FALSE(info->ADTexture) << img;
    EXPECT_FALSE(info->QRCodeTexture) << img;
    EXPECT_TRUE(hosted_->world().HasLog("Download Texture Fail! Error:")) << img;
    // Nothing was copied into the advert's cache either.
    EXPECT_FALSE(std::filesystem::exists(info->texturePath)) << img;
  }
}

TEST_F(HouseAdvertFaults, OutsideTheTvBuildNothingIsAskedAndNoCallbackRuns) {
  // The service would answer with a valid advert, so the empty request list below shows that the
  // client did not ask, not even at its start.
  SetReply("/api/Adv/get_adv", {200, kAdvert, "application/json"});
  Start(false);
  bool called = false;
  Ads().ShowKavoAd([&](bool) { called = true; });
  Ads().CloseKavoAd();
  hosted_->Advance(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(Ads().KavoAds, nullptr);
  EXPECT_FALSE(Ads().IsKavoAdReady());
  EXPECT_TRUE(service_.Received().empty());
}

TEST_F(HouseAdvertFaults, AQuietWindowHidesAdvertsAtTheDevicesLocalTime) {
  SetReply("/api/Adv/get_adv", {200, kAdvert, "application/json"});
  Start(true);
  rt::test::World& world = hosted_->world();
  // The base is midnight UTC on a Monday. Local 9:00 is 9 - 8 = 1:00 UTC, so a check made in UTC
  // would fall outside the window.
  world.SetUnixTime(1798416000 + 9 * 3600 - 8 * 3600);  // Monday 9:00 at UTC+8
  ClientConfig& config = *hosted_->client().Config;
  // The first pair is the weekdays, 1 to 5 with both ends included, and the second the hours. Hour
  // 9 is already hidden and hour 18 no longer is, so the end hour is excluded.
  config.UpdateServerConfig(JObject::Parse(R"({"AdHideTime":[[1,5],[9,18]]})"));
  EXPECT_FALSE(Ads().IsKavoAdReady());
  ASSERT_TRUE(Ads().KavoAds->ShowTime);
  EXPECT_EQ(Ads().KavoAds->ShowTime->weekDays, (std::vector<int>{1, 2, 3, 4, 5}));
  world.SetUnixTime(1798416000 + 18 * 3600 - 8 * 3600);  // Monday 18:00
  EXPECT_TRUE(Ads().IsKavoAdReady());

  // A value that is not a window hides nothing. Readiness is asked twice, yet one warning is
  // expected, so the bad value is not reported at each check.
  config.UpdateServerConfig(JObject::Parse(R"({"AdHideTime":"all day"})"));
  EXPECT_TRUE(Ads().IsKavoAdReady());
  EXPECT_TRUE(Ads().IsKavoAdReady());
  int warnings = 0;
  for (const auto& line : world.Logs())
    warnings += line.text.find("AdHideTime") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace xq
