// House adverts of the TV build against the stand-in server's advert service: the fetch, the
// dialog with its picture and QR code, the reward claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/update/uresources.h"
#include "platform/ads/ads_module.h"
#include "platform/ads/kavo_ad_dialog.h"
#include "platform/ads/kavo_ad_info.h"
#include "platform/ads/kavo_ads.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/sdl/pixels.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"
#include "server/adverts/advert_catalogue.h"
#include "server/game_server.h"
#include "tests/core/connection/connection_client.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/tool/run_tool.h"

namespace xq::testing {
namespace {

constexpr const char* kDialog = "Canvas/GameArea/SafeArea/ModMenu/Group/KavoAdDialog(Clone)";
constexpr const char* kBlock = "Canvas/GameArea/SafeArea/ModMenu/Group/AlphaBGBlock(Clone)";

// The stand-in server with a log of its advert requests (path and form), and a TV client.
class HouseAdverts : public ::testing::Test {
 protected:
  HouseAdverts() {
    server::ServerOptions options;
    // Port 0 lets the system pick a free port; the real numbers are read from the server once it
    // has started.
    options.dataFolder = serverData_.path();
    options.wsPort = 0;
    options.httpPort = 0;
    server_ = std::make_unique<server::GameServer>(options);
    std::vector<std::string> paths = {"/api/Adv/get_adv", "/api/Adv/get_adv_reward"};
    for (const auto& advert : catalogue_.adverts)
      paths.push_back("/api/Adv/pictures/" + advert.picture);
    for (const std::string& path : paths) {
      const server::HttpHandler* found = server_->Routes().Find(path);
      if (!found) throw std::runtime_error("no route " + path);
      // The handler is copied before Add puts the logging one under the same path, because the
      // pointer from Find refers to the server's own entry. The new handler keeps its own copies
      // of path and inner, as both locals end with the loop's pass.
      server::HttpHandler inner = *found;
      server_->Routes().Add(path, [this, path, inner](const server::HttpCall& call) {
        {
          // The lock covers only the log entry, so the real handler runs without holding it.
          std::lock_guard lock(mutex_);
          requests_.push_back({path, test::ParseForm(call.body)});
        }
        return inner(call);
      });
    }
    // The routes are wrapped before the start so that the first request is logged too, and the
    // address below can only be built afterwards, when the port is known.
    server_->Start();
    const JObjectPtr override = JObject::New();
    override->Add("TVMode", true);
    override->Add("KavoAdURL", "http://127.0.0.1:" + std::to_string(server_->HttpPort()));
    ClientConfig::SetPackagedOverride(override);
  }
  // Ends the client while its server is still running, then clears the static override for the
  // tests that follow.
  ~HouseAdverts() override {
    client_.reset();
    ClientConfig::SetPackagedOverride(nullptr);
  }

  ConnectionClient& StartClient() {
    client_ = std::make_unique<ConnectionClient>(ConnectionClient::Options{});
    client_->Start("ws://127.0.0.1:" + std::to_string(server_->WsPort()));
    return *client_;
  }

  struct Request {
    std::string path;
    std::map<std::string, std::string> form;
  };
  // Returns a copy taken under the lock, so a test can go through it while the server adds further
  // requests.
  std::vector<Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  size_t Count(const std::string& path) {
    size_t n = 0;
    for (const Request& r : Requests()) n += r.path == path;
    return n;
  }

  AdsModule& Ads() { return *client_->client().Ads; }

  // Gives nothing both when no tip was ever made and when the tip is inactive, so a comparison
  // with a text also checks that the tip is showing.
  static std::optional<std::string> ShownTip() {
    if (!CommonTip::Ins || !CommonTip::Ins->gameObject()->activeSelf()) return std::nullopt;
    return CommonTip::Ins->Content->text();
  }

  // Waits for the id and not just for an advert, because after a close the previous one may still
  // be held until the fetch is answered.
  bool HeldAdvert(int id) {
    return client_->StepUntil([&] { return Ads().KavoAdInfo() && Ads().KavoAdInfo()->ID == id; });
  }

  // The dialog's open and its picture loaded.
  bool DialogShowsItsPicture() {
    return client_->StepUntil([&] {
      const rt::GameObject* img = client_->world().Find(std::string(kDialog) + "/Picture/img");
      return img && img->activeInHierarchy();
    });
  }

  // Writes the texture to a file and reads it with zbarimg, so the code is checked by an
  // independent reader. The tool ends its output with a newline, which is removed; a code that
  // cannot be read gives an empty text and fails the caller's comparison.
  std::string Decode(const rt::Texture2D& code) {
    const auto file = serverData_ / "code.png";
    std::string error;
    EXPECT_TRUE(rt::sdl::WritePng(file, {code.width(), code.height(), code.pixels()}, &error));
    std::string text =
        test::RunTool("zbarimg --quiet --raw " + test::ShellQuote(file.string()) + " 2>/dev/null")
            .out;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // Ids, pictures and addresses are expected from this catalogue instead of being repeated in the
  // tests. It must hold at least two adverts, as a test moves on from the first to the second.
  const server::AdvertCatalogue catalogue_ = server::AdvertCatalogue::Load(XQ_SERVER_ADVERTS);
  test::TempFolder serverData_{"xq-server"};
  std::unique_ptr<server::GameServer> server_;
  std::unique_ptr<ConnectionClient> client_;
  std::mutex mutex_;
  std::vector<Request> requests_;
};

TEST_F(HouseAdverts, TheDialogShowsTheFetchedAdvertWithItsPictureAndCode) {
  ConnectionClient& c = StartClient();
  const server::HouseAdvert& first = catalogue_.adverts.at(0);
  ASSERT_TRUE(HeldAdvert(first.id));
  // The first request in the log is the fetch that the client makes at its start; its form must
  // hold these two fields and nothing else.
  const Request fetch = Requests().at(0);
  EXPECT_EQ(fetch.path, "/api/Adv/get_adv");
  EXPECT_EQ(fetch.form,
            (std::map<std::string, std::string>{{"app_id", c.client().Config->KavoAppID},
                                                {"udid", c.client().Native->GetDeviceID()}}));
  EXPECT_EQ(c.client().Config->KavoAppID, "xiangqi-desktop");
  EXPECT_TRUE(Ads().IsKavoAdReady());

  std::vector<bool> rewards;
  Ads().ShowKavoAd([&](bool ok) { rewards.push_back(ok); });
  ASSERT_TRUE(DialogShowsItsPicture());
  EXPECT_TRUE(c.world().IsVisible(kBlock));
  // The advert's type picks the button: 1 shows goInstall and 2 shows goView, and the other one
  // stays hidden.
  EXPECT_EQ(c.world().IsVisible(std::string(kDialog) + "/goInstall"), first.type == 1);
  EXPECT_EQ(c.world().IsVisible(std::string(kDialog) + "/goView"), first.type == 2);
  EXPECT_EQ(Count("/api/Adv/pictures/" + first.picture), 1u);
  const std::shared_ptr<KavoAdInfo> shown = Ads().KavoAdInfo();
  ASSERT_TRUE(shown->ADTexture);
  EXPECT_EQ(shown->ADTexture->width(), 960);
  auto* img = c.world().Find(std::string(kDialog) + "/Picture/img")->GetComponent<rt::RawImage>();
  EXPECT_EQ(img->texture, shown->ADTexture);
  auto* code = c.world().Find(std::string(kDialog) + "/Code/QRCode")->GetComponent<rt::RawImage>();
  ASSERT_TRUE(code->texture);
  EXPECT_EQ(Decode(*code->texture), first.url);

  // The picture's copy is kept under the data folder's "ADImages/<id>": an advert of the same
  // id loads it without asking the service again.
  const auto copy = UResources::AssetCachePath(
      std::filesystem::path(c.world().dataPath()) / "ADImages" / std::to_string(first.id),
      shown->ImageUrl);
  EXPECT_TRUE(std::filesystem::is_regular_file(copy)) << copy;
  // Built from JSON, this object shares no texture with the one on screen. A picture in it while
  // the request count is still 1 must have come from the copy on disk.
  const auto again = std::make_shared<KavoAdInfo>(shown->ToJson());
  bool loaded = false;
  again->LoadADTextureAysnc([&] { loaded = true; });
  ASSERT_TRUE(c.StepUntil([&] { return loaded; }));
  EXPECT_TRUE(again->ADTexture);
  EXPECT_EQ(Count("/api/Adv/pictures/" + first.picture), 1u);

  // The back button comes after three seconds; it closes the dialog, and the next advert is
  // fetched.
  const std::string back = std::string(kDialog) + "/btnBack";
  EXPECT_FALSE(c.world().IsVisible(back));
  c.world().Advance(3.1);
  EXPECT_TRUE(c.world().IsVisible(back));
  c.world().Click(back);
  // One step lets the close take effect before the dialog is looked for.
  c.Step();
  EXPECT_EQ(c.world().Find(kDialog), nullptr);
  ASSERT_TRUE(HeldAdvert(catalogue_.adverts.at(1).id));
  EXPECT_EQ(Count("/api/Adv/get_adv"), 2u);
  // Closing without a claim does not run the reward callback at all, not even with false.
  EXPECT_TRUE(rewards.empty());
}

TEST_F(HouseAdverts, ARewardIsClaimedOnceAndAClaimedOneSendsNothing) {
  ConnectionClient& c = StartClient();
  const int firstId = catalogue_.adverts.at(0).id;
  ASSERT_TRUE(HeldAdvert(firstId));
  std::vector<bool> rewards;
  Ads().ShowKavoAd([&](bool ok) { rewards.push_back(ok); });
  ASSERT_TRUE(c.StepUntil([&] { return c.world().IsVisible(kDialog); }));
  c.world().Click(std::string(kDialog) + "/btnReward");
  ASSERT_TRUE(c.StepUntil([&] { return !rewards.empty(); }));
  EXPECT_EQ(rewards, std::vector<bool>{true});
  // The callback's true comes from a single request to the service, and this count stays the
  // reference for the later claim that must send none.
  EXPECT_EQ(Count("/api/Adv/get_adv_reward"), 1u);
  c.Step();
  EXPECT_EQ(c.world().Find(kDialog), nullptr);
  // The close fetches the next advert.
  EXPECT_TRUE(c.StepUntil([&] { return Count("/api/Adv/get_adv") == 2; }));

  // Round the list again: the service now marks the first advert as claimed.
  for (size_t i = 1; i < catalogue_.adverts.size(); ++i) {
    ASSERT_TRUE(HeldAdvert(catalogue_.adverts[i].id));
    // Each close fetches the next advert, and after the last one the service begins again. With
    // three adverts, closing the second and the third brings back the first.
    Ads().CloseKavoAd();
  }
  ASSERT_TRUE(HeldAdvert(firstId));
  // The mark comes with the service's new reply, since the advert was fetched anew and is not the
  // object used for the claim.
  EXPECT_TRUE(Ads().KavoAdInfo()->IsRewarded);
  KavoAdDialog::Show([&](bool ok) { rewards.push_back(ok); });
  ASSERT_TRUE(c.StepUntil([&] { return c.world().IsVisible(kDialog); }));
  c.world().Click(std::string(kDialog) + "/btnReward");
  c.Step(3);
  // The two comparisons tie the tip both to its key and to the English text, so a translation that
  // is missing or changed is noticed.
  EXPECT_EQ(ShownTip(), LocalizedUtil::t("奖励已经领取过啦"));
  EXPECT_EQ(ShownTip(), "You have already claimed this reward.");
  EXPECT_EQ(Count("/api/Adv/get_adv_reward"), 1u);
  // Leaves a little more time in which a late request would show up before the count is read
  // again.
  c.StepFor(0.2);
  EXPECT_EQ(Count("/api/Adv/get_adv_reward"), 1u);
  EXPECT_EQ(rewards.size(), 1u);
  // Unlike a successful claim, a repeated one leaves the dialog open, and its callback does not
  // run.
  EXPECT_TRUE(c.world().IsVisible(kDialog));

  // An advert the service refuses: its message as a tip, and no reward.
  JObjectPtr unknown = Ads().KavoAdInfo()->ToJson();
  unknown->Set("id", JToken::Create(9999));
  // The held advert is marked as claimed, and with that mark the claim would stop in the client.
  // Clearing it sends the request, so that the service itself refuses the unknown id.
  unknown->Set("rewarded", JToken::Create(false));
  // Empty means no answer yet, which the wait has to tell apart from a refusal's false.
  std::optional<bool> refused;
  std::make_shared<KavoAdInfo>(unknown)->GetReward([&](bool ok) { refused = ok; });
  ASSERT_TRUE(c.StepUntil([&] { return refused.has_value(); }));
  EXPECT_FALSE(*refused);
  // The service's message is shown as it was sent, not translated as the client's own tip above
  // is.
  EXPECT_EQ(ShownTip(), "广告不存在");
}

}  // namespace
}  // namespace xq::testing
