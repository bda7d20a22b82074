// The rate-the-game gate in the running client against the stand-in game server in this
// process, which answers the player's game counts the test sets; the wall clock and the time
// zone are the test's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/wait_tip.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "server/game_server.h"
#include "server/net/services.h"
#include "shop/activities/request_praise_dialog.h"
#include "table/online/game_over_links.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"

namespace xq::testing {
namespace {

// 2027-03-01 00:00 UTC.
constexpr int64_t kMarchFirst = 1'803'859'200;
constexpr int64_t kHour = 3600, kDay = 86400;

class RequestPraiseTest : public ::testing::Test {
 protected:
  RequestPraiseTest() {
    c_ =
        std::make_unique<ConnectionClient>(ConnectionClient::Options{.data = "", .hostScript = ""});
    Client::InstallModuleAssembly(AddClientModules);
    c_->Start(server_.url());
    EXPECT_TRUE(c_->StepUntil([&] { return c_->connects() >= 1; })) << "no login";
    c_->world().world().wallClock().SetUtcOffsetSeconds(0);
    c_->client().Config->SupportReview = true;
    RequestPraiseDialog::winCount = 0;
  }

  // A win, then the gate, stepped until its request is answered.
  void WinAndAsk() {
    RequestPraiseDialog::SetWinCount(true);
    Ask();
  }
  void Ask() {
    const size_t before = Asked();
    RequestPraiseDialog::Show();
    c_->StepUntil([&] { return Asked() > before; }, 1);
    c_->StepFor(0.3);
  }
  size_t Asked() const { return server_.Requests("User.GetUserInfo").size(); }
  void Close() {
    ASSERT_NE(RequestPraiseDialog::Ins, nullptr);
    c_->world().Click(RequestPraiseDialog::Ins->gameObject()->path() + "/Placeholder/CloseButton");
    c_->Step();
  }

  test::TempFolder serverData_{"xq-server"};
  std::atomic<int> games_{30};
  SeededServer server_{serverData_.path(), {"User.GetUserInfo"}, [this](server::GameServer& s) {
                         s.Services().Service("User").Add("GetUserInfo",
                                                          [this](const server::Call& call) {
                                                            const JObjectPtr info = JObject::New();
                                                            info->Add("id", call.params.Int("id"));
                                                            info->Add("win", games_ - 10);
                                                            info->Add("lose", 6);
                                                            info->Add("draw", 4);
                                                            call.reply.Result(info);
                                                          });
                       }};
  std::unique_ptr<ConnectionClient> c_;
};

TEST_F(RequestPraiseTest, AStreakAndEnoughGamesOpenItAndEachShowingCountsTheSeries) {
  c_->client().Config->SupportReview = false;
  WinAndAsk();
  EXPECT_EQ(Asked(), 0u);

  c_->client().Config->SupportReview = true;
  games_ = 29;
  Ask();
  ASSERT_EQ(Asked(), 1u);
  EXPECT_EQ(server_.Requests("User.GetUserInfo")[0].params["id"]->AsInt(), c_->client().Player->ID);
  EXPECT_EQ(RequestPraiseDialog::Ins, nullptr);

  games_ = 30;
  for (const int stored : {2, 3, 1}) {
    SCOPED_TRACE(stored);
    WinAndAsk();
    ASSERT_NE(RequestPraiseDialog::Ins, nullptr);
    EXPECT_EQ(PlayerPrefsAES::GetInt("ShowPraiseTime", 0), stored);
    Close();
    EXPECT_EQ(RequestPraiseDialog::winCount, 0);
  }
  const int64_t lastShow = PlayerPrefsAES::GetLong("LastShowTime", 0);
  EXPECT_GT(lastShow, 0);
  EXPECT_LE(lastShow, RequestPraiseDialog::LocalTicks());
  // The series is over: the rest begins.
  const size_t before = Asked();
  WinAndAsk();
  EXPECT_EQ(Asked(), before);
}

// The result dialog reaches the gate through its hooks; the gate's ask puts no busy cover over
// the screen the player has just come back to.
TEST_F(RequestPraiseTest, TheResultDialogsHooksCountTheStreakAndAskWithoutTheBusyCover) {
  ASSERT_NE(WaitTip::Ins, nullptr);
  GameOverServices::PraiseSetWinCount(true);
  EXPECT_EQ(RequestPraiseDialog::winCount, 1);
  GameOverServices::PraiseShow();
  EXPECT_FALSE(WaitTip::Ins->gameObject()->activeSelf());
  ASSERT_TRUE(c_->StepUntil([] { return RequestPraiseDialog::Ins != nullptr; }));
  EXPECT_EQ(Asked(), 1u);
  Close();
  GameOverServices::PraiseSetWinCount(true);
  GameOverServices::PraiseSetWinCount(false);
  EXPECT_EQ(RequestPraiseDialog::winCount, 0);
}

TEST_F(RequestPraiseTest, TheRestCountsWholeLocalDaysAndADrawEndsTheStreak) {
  c_->world().SetUnixTime(kMarchFirst + 15 * kHour);
  RequestPraiseDialog::SaveOpenTime();
  // Whole days to 00:00 of the 16th: 14.
  c_->world().SetUnixTime(kMarchFirst + 15 * kDay + 20 * kHour);
  WinAndAsk();
  EXPECT_EQ(Asked(), 0u);
  c_->world().SetUnixTime(kMarchFirst + 16 * kDay + kHour);
  Ask();
  EXPECT_EQ(Asked(), 1u);
  ASSERT_NE(RequestPraiseDialog::Ins, nullptr);
  Close();

  RequestPraiseDialog::SetWinCount(true);
  RequestPraiseDialog::SetWinCount(false);  // a draw between wins
  Ask();
  EXPECT_EQ(Asked(), 1u);
  // A time zone ahead moves the local day: 01:00 UTC on the 17th is still after the rest.
  c_->world().world().wallClock().SetUtcOffsetSeconds(-2 * 3600);
  WinAndAsk();
  EXPECT_EQ(Asked(), 1u) << "23:00 on the 16th, local";
}

}  // namespace
}  // namespace xq::testing
