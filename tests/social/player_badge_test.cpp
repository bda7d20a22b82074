// The player badge and its avatars in the running client (logged in to the stand-in game
// server in this process), with pictures from a loopback HTTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/client/client.h"
#include "core/client/defines.h"
#include "core/player/player_module.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localized_util.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "social/friends/avatar_manager.h"
#include "social/friends/full_player_info.h"
#include "social/friends/player_icon_item.h"
#include "social/friends/user_info_dialog.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/http/test_pictures.h"

namespace xq::testing {
namespace {

using Http = test::LoopbackHttpServer;

// Each test builds badges by hand, gives them a player and steps the client until pictures arrive.
// The HTTP server's request count shows whether a picture was fetched or came from the cache. The
// client is declared last, so it is destroyed before the two servers it talks to.
class PlayerBadgeTest : public ::testing::Test {
 protected:
  PlayerBadgeTest()
      : http_([](const Http::Request& r) {
          Http::Response answer;
          answer.contentType = "image/png";
          if (r.target == "/pixel.png" || r.target == "/slow.png") {
            // The delay keeps the download open long enough for a test to destroy the badge
            // meanwhile.
            if (r.target == "/slow.png")
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
            answer.body = test::PixelPng();
          } else if (r.target == "/big.png") {
            // The body starts with the same picture as /pixel.png, so its length is what sets it
            // apart.
            answer.body = test::PixelPng() + std::string(2 << 20, '\0');  // 2 MiB
          } else if (r.target == "/huge.png") {
            answer.body = test::HugePng();
          } else {
            answer.status = 404;
          }
          return answer;
        }) {
    c_ = ConnectionClient::LoggedIn(server_.url());
    // Both caches are static and outlive a test; entries left over from an earlier one could spare
    // a download that a test counts.
    AvatarManager::keepAvatars.clear();
    AvatarManager::cleanableAvatars.clear();
  }

  // A badge with every label, under the menu scene.
  PlayerIconItem* Badge() {
    rt::GameObject* root = rt::GameObject::Create("Badge");
    auto* badge = root->AddComponent<PlayerIconItem>();
    badge->avatar = rt::GameObject::Create("avatar", &root->transform())->AddComponent<rt::Image>();
    badge->nickname = rt::GameObject::Create("name", &root->transform())->AddComponent<rt::Text>();
    badge->rankName = rt::GameObject::Create("rank", &root->transform())->AddComponent<rt::Text>();
    badge->statusLabel =
        rt::GameObject::Create("status", &root->transform())->AddComponent<rt::Text>();
    return badge;
  }

  static std::shared_ptr<PlayerInfo> Player(const std::string& json) {
    return std::make_shared<PlayerInfo>(JObject::Parse(json));
  }
  // The address is pasted into the JSON text unescaped, so it must contain no quote or backslash.
  std::shared_ptr<PlayerInfo> WithAvatar(const std::string& url) {
    return Player(R"({"id":3,"name":"棋友","avatar":")" + url + R"("})");
  }

  static std::shared_ptr<rt::Sprite> Drawn(PlayerIconItem* badge) { return badge->avatar->sprite; }
  // Built-in sprites by their atlas name: the atlas may be loaded afresh for each.
  static std::string NameOf(const std::shared_ptr<rt::Sprite>& sprite) {
    return sprite ? sprite->name() : "(none)";
  }
  // Built-in avatar "0" stands in until a picture arrives. A badge with no sprite at all is not a
  // placeholder, as its name reads "(none)".
  static bool IsPlaceholder(const std::shared_ptr<rt::Sprite>& sprite) {
    return NameOf(sprite) == NameOf(AvatarManager::BuiltIn("0"));
  }
  size_t Gets() const { return http_.Received().size(); }
  // Steps until the server has answered `count` requests and the answers had time to land.
  void AwaitGets(size_t count) {
    // When the count is already reached this returns at once, and the stepping that follows is
    // what would bring an unwanted extra request to light.
    EXPECT_TRUE(c_->StepUntil([&] { return Gets() >= count; }));
    c_->StepFor(0.5);
  }

  test::TempFolder serverData_{"xq-server"};
  SeededServer server_{serverData_.path(), {}};
  Http http_;
  std::unique_ptr<ConnectionClient> c_;
};

TEST_F(PlayerBadgeTest, ABuiltInAvatarAtOnceAnAddressOnceDownloadedAndThenFromTheCache) {
  PlayerIconItem* builtIn = Badge();
  builtIn->SetData(Player(R"({"id":3,"name":"棋友","avatar":7})"));
  // Without this a missing avatar 7 could pass the next check, with "(none)" on both sides.
  ASSERT_TRUE(AvatarManager::BuiltIn("7"));
  EXPECT_EQ(NameOf(Drawn(builtIn)), NameOf(AvatarManager::BuiltIn("7")));
  EXPECT_NE(NameOf(Drawn(builtIn)), NameOf(AvatarManager::BuiltIn("0")));
  EXPECT_EQ(builtIn->nickname->text(), "棋友");

  PlayerIconItem* first = Badge();
  first->SetData(WithAvatar(http_.Url("/pixel.png")));
  EXPECT_TRUE(IsPlaceholder(Drawn(first)));
  ASSERT_TRUE(c_->StepUntil([&] { return !IsPlaceholder(Drawn(first)); }));
  // The wait above also ends when the sprite is null, so this is checked before the texture is
  // read.
  ASSERT_TRUE(Drawn(first));
  EXPECT_EQ(Drawn(first)->texture()->width(), 1);
  EXPECT_EQ(Drawn(first)->pivot().x, 0.5f);

  PlayerIconItem* second = Badge();
  second->SetData(WithAvatar(http_.Url("/pixel.png")));
  // No step lies between SetData and this check: the very same sprite object has to come from the
  // cache at once.
  EXPECT_EQ(Drawn(second), Drawn(first));
  EXPECT_EQ(Gets(), 1u);
  EXPECT_NE(AvatarManager::cleanableAvatars.count(http_.Url("/pixel.png")), 0u);
}

TEST_F(PlayerBadgeTest, RefusedOrFailedPicturesKeepThePlaceholderAndAreNotCached) {
  const std::filesystem::path local = serverData_.path() / "avatar.png";
  // The temporary stream closes at the end of the statement, so a complete, readable picture lies
  // on disk and the file address is not refused for want of a file.
  std::ofstream(local, std::ios::binary) << test::PixelPng();
  // The counts are running totals over the table. The missing picture is asked for twice because a
  // failure is not remembered, which gives 1 and then 2; the last two addresses stay at 4 because
  // they never reach the HTTP server.
  const struct {
    std::string avatar;
    size_t gets;  // requests the server has seen afterwards
  } cases[] = {
      {http_.Url("/missing.png"), 1},  {http_.Url("/missing.png"), 2},  // fetched again
      {http_.Url("/big.png"), 3},      {http_.Url("/huge.png"), 4},
      {"file://" + local.string(), 4}, {"ftp://127.0.0.1/a.png", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.avatar);
    PlayerIconItem* badge = Badge();
    badge->SetData(WithAvatar(c.avatar));
    AwaitGets(c.gets);
    EXPECT_EQ(Gets(), c.gets);
    EXPECT_TRUE(IsPlaceholder(Drawn(badge)));
    EXPECT_EQ(AvatarManager::TryGetAvatar(c.avatar), nullptr);
  }
  // Two lines match the two addresses that are not HTTP; pictures that fail after a request do not
  // add to them.
  EXPECT_EQ(c_->CountLogs("参数只能是整数或url:"), 2);
}

TEST_F(PlayerBadgeTest, ABadgeDestroyedDuringItsDownloadIsLeftAlone) {
  PlayerIconItem* badge = Badge();
  badge->SetData(WithAvatar(http_.Url("/slow.png")));
  // Destroyed before the first step after SetData, so the answer finds no badge to draw on.
  rt::Destroy(badge->gameObject());
  c_->Step();
  AwaitGets(1);
  // The picture is still cached for later badges although the one that asked is gone.
  EXPECT_NE(AvatarManager::TryGetAvatar(http_.Url("/slow.png")), nullptr);
}

// rScore goes before nScore: 45 beside 9000 gives the title of 45. The first rank ends between 45
// and 50. A score of 0 is still a score and has a title; only a record without any score leaves
// the label empty.
TEST_F(PlayerBadgeTest, TheTitleIsOfTheFirstScoreTheRecordHolds) {
  const struct {
    const char* player;
    std::string title;
  } cases[] = {
      {R"({"id":1,"name":"a","avatar":1,"rScore":45,"nScore":9000})",
       LocalizedUtil::t("DEFINES_RANK_0")},
      {R"({"id":1,"name":"a","avatar":1,"rScore":50})", LocalizedUtil::t("DEFINES_RANK_1")},
      {R"({"id":1,"name":"a","avatar":1,"nScore":0})", Defines::GetScoreNameByScore(0)},
      {R"({"id":1,"name":"a","avatar":1,"sScore":1200})", Defines::GetSeasonRankNameByScore(1200)},
      {R"({"id":1,"name":"a","avatar":1})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player);
    PlayerIconItem* badge = Badge();
    badge->SetData(Player(c.player));
    EXPECT_EQ(badge->rankName->text(), c.title);
    // The expected titles come from the client's own tables, so an empty one would match an empty
    // label and prove nothing.
    if (std::string(c.player).find("Score") != std::string::npos) {
      EXPECT_NE(c.title, "");
    }
  }
  PlayerIconItem* friendBadge = Badge();
  auto online = std::make_shared<FullPlayerInfo>();
  online->Status = true;
  friendBadge->SetDataShowStatus(online);
  EXPECT_EQ(friendBadge->statusLabel->text(),
            LocalizedUtil::t("PLAYER_ICON_ITEM_SET_DATA_SHOW_STATUS"));
}

TEST_F(PlayerBadgeTest, AClickOpensTheCardOfTheShownPlayerOrOfTheLocalOne) {
  rt::PointerEventData click;
  PlayerIconItem* stranger = Badge();
  stranger->SetData(Player(R"({"name":"无号","avatar":1})"));
  // An id of -1 marks a player with no card to show, so the click must open nothing.
  stranger->PlayerInfo->ID = -1;
  stranger->OnPointerClick(click);
  c_->Step();
  EXPECT_EQ(UserInfoDialog::Ins, nullptr);

  PlayerIconItem* muted = Badge();
  muted->SetData(Player(R"({"id":5,"name":"五","avatar":1})"));
  muted->canClick = false;
  muted->OnPointerClick(click);
  c_->Step();
  EXPECT_EQ(UserInfoDialog::Ins, nullptr);
  // The same badge and click now work, which shows that canClick alone held the dialog back.
  muted->canClick = true;
  muted->OnPointerClick(click);
  c_->Step();
  ASSERT_NE(UserInfoDialog::Ins, nullptr);
  EXPECT_EQ(UserInfoDialog::Ins->player.ID, 5);

  PlayerIconItem* mine = Badge();
  // With this flag the click ignores the player given to SetData and shows the logged-in one.
  mine->showMineInfo = true;
  mine->SetData(Player(R"({"id":5,"name":"五","avatar":1})"));
  mine->OnPointerClick(click);
  c_->Step();
  ASSERT_NE(UserInfoDialog::Ins, nullptr);
  EXPECT_EQ(UserInfoDialog::Ins->player.ID, c_->client().Player->Me.ID);
  // The card of player 5 was opened earlier; this also rules out that the local player has id 5,
  // which would make the check above empty.
  EXPECT_NE(UserInfoDialog::Ins->player.ID, 5);
}

}  // namespace
}  // namespace xq::testing
