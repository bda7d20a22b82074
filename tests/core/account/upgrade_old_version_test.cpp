// The older version's saved data: its storage scheme, the import at the first login and the
// account merge.
#include "core/account/upgrade_old_version.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/storage/base64.h"
#include "framework/storage/md5_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/core/prefs.h"
#include "tests/core/account/account_world.h"
#include "tests/support/server/started_server.h"

namespace xq::testing {
namespace {

// Imported levels fill chapters of 90 starting at chapter 2, and each value is the first unsolved
// level, so 91 means a full chapter. With 95 passed, 90 fill chapter 2 and 5 go to chapter 3,
// giving 91 and 6. With 540, chapters 2 to 7 are full, and chapter 8 opens at level 1 only if it
// exists. Levels beyond the last chapter are dropped, as in 95 over 2 chapters, and nothing passed
// gives an empty object.
TEST(ImportedProgress, FullChaptersReadSolvedAndTheNextOpensAtItsFirstUnsolvedLevel) {
  struct Case {
    int passed, chapters;
    const char* progress;
  } cases[] = {
      {0, 7, "{}"},
      {1, 7, R"({"2":2})"},
      {89, 7, R"({"2":90})"},
      {90, 7, R"({"2":91,"3":1})"},
      {95, 7, R"({"2":91,"3":6})"},
      {180, 7, R"({"2":91,"3":91,"4":1})"},
      {539, 7, R"({"2":91,"3":91,"4":91,"5":91,"6":91,"7":90})"},
      {540, 7, R"({"2":91,"3":91,"4":91,"5":91,"6":91,"7":91})"},
      {540, 8, R"({"2":91,"3":91,"4":91,"5":91,"6":91,"7":91,"8":1})"},
      {95, 2, R"({"2":91})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpgradeOldVersion::ImportedProgress(c.passed, c.chapters)->ToString(), c.progress)
        << c.passed << " over " << c.chapters;
  }
}

class UpgradeOldVersionTest : public ::testing::Test {
 protected:
  // The server pays with the new coin total.
  UpgradeOldVersionTest() {
    // Set before any run, so the import can succeed unless a test puts a refusal in its place.
    w.game.SetRule("User.GetAdCoinReward", Answer(R"({"id": 1, "amount": 1234})"));
  }
  // Starts a new run on the same stored data. The account pass is off, so no panel stands between
  // LoginGame and the link.
  ConnectionClient& Run() { return w.Start(AccountWorld::Run{.kavo = false}); }
  // The host's visitor login, as the start screen's button starts it.
  bool LogIn() {
    // Read before the login starts, because LoggedIn waits for a total number of connections and
    // not for one more.
    const int before = w.c().connects();
    w.c().network().LoginGame(false);
    return w.LoggedIn(before + 1);
  }
  PlayerModule& Player() { return *w.c().client().Player; }
  // The import and the merge keep separate flags, so either can be finished while the other is
  // still to do. Both are stored and so last into later runs.
  bool Imported() { return PlayerPrefsAES::GetBool("OldImport2", false); }
  bool Merged() { return PlayerPrefsAES::GetBool("OldAccountImport", false); }

  AccountWorld w;
};

// An entry is stored under the MD5 of its key, and its value is the Base64 of a fixed prefix
// followed by the text. The test reads and writes the raw preferences to check both directions
// independently of the class.
TEST_F(UpgradeOldVersionTest, TheOldSchemeHashesTheKeyAndPrefixesTheValue) {
  Run();
  UpgradeOldVersion::SetString("localNickName", "老王");
  const std::string stored = rt::PlayerPrefs::GetString(MD5Util::GetMD5("localNickName"));
  EXPECT_EQ(Base64Decode(stored), std::string(kSavePrefix) + "老王");
  EXPECT_EQ(UpgradeOldVersion::GetString("localNickName", ""), "老王");
  // Every occurrence of the prefix goes, wherever it stands.
  rt::PlayerPrefs::SetString(MD5Util::GetMD5("localAccount"),
                             Base64Encode(std::string("ab") + kSavePrefix + "cd" + kSavePrefix));
  EXPECT_EQ(UpgradeOldVersion::Account(), "abcd");

  UpgradeOldVersion::SetInt("coinsnum", 1234);
  UpgradeOldVersion::SetBool("flag", true);
  UpgradeOldVersion::SetFloat("ratio", 0.5f);
  EXPECT_EQ(UpgradeOldVersion::GetInt("coinsnum", 0), 1234);
  EXPECT_TRUE(UpgradeOldVersion::GetBool("flag", false));
  EXPECT_FLOAT_EQ(UpgradeOldVersion::GetFloat("ratio", 0), 0.5f);
  // A missing key gives the default without a warning, which the count of two further down relies
  // on.
  EXPECT_EQ(UpgradeOldVersion::GetInt("absent", -1), -1);

  // Broken values read as the default, with a warning.
  rt::PlayerPrefs::SetString(MD5Util::GetMD5("coinsnum"), "not base64!");
  EXPECT_EQ(UpgradeOldVersion::GetInt("coinsnum", 7), 7);
  // Goes through the normal writer, so prefix and Base64 are fine and only the number is broken.
  // 12x must not be read as 12.
  UpgradeOldVersion::SetString("coinsnum", "12x");
  EXPECT_EQ(UpgradeOldVersion::GetInt("coinsnum", 7), 7);
  // One warning for the text that is not Base64 and one for 12x.
  EXPECT_EQ(w.c().CountLogs("旧版本数据"), 2);

  UpgradeOldVersion::DeleteKey("coinsnum");
  EXPECT_FALSE(UpgradeOldVersion::HasKey("coinsnum"));
}

// With nothing stored, both upgrades have to finish without a request, and the import is not
// marked as done either.
TEST_F(UpgradeOldVersionTest, WithoutOldDataNothingIsImportedOrMerged) {
  Run();
  UpgradeOldVersion::UpgradeAtFirstLogin();
  ASSERT_TRUE(LogIn());
  w.c().StepFor(0.3);
  EXPECT_FALSE(UpgradeOldVersion::NeedMergeAccount());
  bool reported = false;
  // With nothing to merge the callback gets true before MergeAccount returns, so no step is needed
  // before the check.
  UpgradeOldVersion::MergeAccount([&](bool ok) { reported = ok; });
  EXPECT_TRUE(reported);
  EXPECT_TRUE(w.GameRequests("User.GetAdCoinReward").empty());
  EXPECT_TRUE(w.GameRequests("User.Merge").empty());
  EXPECT_FALSE(Imported());
}

TEST_F(UpgradeOldVersionTest, TheSampleSaveIsImportedAtTheFirstLoginAndOnlyOnce) {
  Run();
  UpgradeOldVersion::FakeData();
  // Written after the sample data, so that a nickname in the sample can't replace it.
  UpgradeOldVersion::SetString("localNickName", "老王");
  // The server already has chapter 3 at level 40, ahead of the sample's 6, so the import has
  // something it must not lower.
  w.game.SetRule("User.Login", Answer(R"({"token": "game-1", "id": 7, "name": "Seven",
                                          "nScore": 1, "rScore": 2, "endGame": {"3": 40}})"));
  // Has to be called in each run before the login; it only prepares the import, which waits for
  // the login to happen.
  UpgradeOldVersion::UpgradeAtFirstLogin();
  w.c().StepFor(0.2);
  EXPECT_FALSE(Imported());  // nothing before the login
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(w.StepUntil([&] { return Imported(); }));
  const auto rewards = w.GameRequests("User.GetAdCoinReward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0]->ToString(), R"({"amount":1234})");
  const auto uploads = w.GameRequests("User.UploadEndGame");
  ASSERT_FALSE(uploads.empty());
  // The server's chapter 3 stood higher than the import's 6.
  EXPECT_EQ(uploads.back()["info"]->ToString(), R"({"3":40,"2":91})");
  EXPECT_EQ(Player().Me.Name, "老王");

  // The old data is still there in this run, so only the stored flag keeps the coins from being
  // paid twice.
  Run();
  UpgradeOldVersion::UpgradeAtFirstLogin();
  ASSERT_TRUE(LogIn());
  w.c().StepFor(0.3);
  EXPECT_EQ(w.GameRequests("User.GetAdCoinReward").size(), 1u);
}

TEST_F(UpgradeOldVersionTest, ARefusedRewardLeavesTheImportForTheNextRun) {
  Run();
  UpgradeOldVersion::FakeData();
  // Replaces the paying rule from the constructor.
  w.game.SetRule("User.GetAdCoinReward", Refusal("服务器忙"));
  UpgradeOldVersion::UpgradeAtFirstLogin();
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(w.StepUntil([&] { return w.GameRequests("User.GetAdCoinReward").size() == 1; }));
  // The wait above ends when the request has been sent; this gives the refusal time to arrive
  // before the flag is checked.
  w.c().StepFor(0.3);
  EXPECT_FALSE(Imported());

  w.game.SetRule("User.GetAdCoinReward", Answer(R"({"id": 1, "amount": 1234})"));
  Run();
  UpgradeOldVersion::UpgradeAtFirstLogin();
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(w.StepUntil([&] { return Imported(); }));
  // One refused request from the first run and one paid in the second.
  EXPECT_EQ(w.GameRequests("User.GetAdCoinReward").size(), 2u);
}

// An account with a password is sent as the two together. If the password is empty, the device's
// udid goes out instead, even though an account name is stored.
TEST_F(UpgradeOldVersionTest, TheMergeSendsTheOldAccountAndTakesTheReply) {
  struct Case {
    const char* account;
    const char* password;
    const char* params;
  } cases[] = {
      {"old_player", "old-pw", R"({"account":"old_player","pwd":"old-pw"})"},
      {"old_player", "", R"({"udid":"dev-old"})"},
  };
  for (const Case& c : cases) {
    Run();
    // The round before ended with the merge marked as done, which would stop this one.
    PlayerPrefsAES::SetBool("OldAccountImport", false);
    UpgradeOldVersion::SetString("localUdid", "dev-old");
    UpgradeOldVersion::SetString("localAccount", c.account);
    UpgradeOldVersion::SetString("localPassword", c.password);
    ASSERT_TRUE(UpgradeOldVersion::NeedMergeAccount());
    w.game.SetRule("User.Merge", Answer(R"({"name": "老王", "nScore": 5, "endGame": {"2": 30}})"));
    const size_t before = w.GameRequests("User.Merge").size();
    // The network module merges after every login.
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(w.StepUntil([&] { return Merged(); })) << c.params;
    const auto merges = w.GameRequests("User.Merge");
    ASSERT_EQ(merges.size(), before + 1);
    EXPECT_EQ(merges.back()->ToString(), c.params);
    // The reply replaces the scores as a whole: a missing rScore becomes 0 and does not leave the
    // value from the login in place.
    EXPECT_EQ(Player().Me.RScore, 0);  // the reply had none
    EXPECT_EQ(Player().Me.NScore, 5);
    EXPECT_EQ(Player().Me.Name, "老王");
    EXPECT_EQ(Player().UnlockedEndGame->ToString(), R"({"2":30})");
    EXPECT_FALSE(UpgradeOldVersion::NeedMergeAccount());
    EXPECT_EQ(w.c().CountLogs("old-pw"), 0);
  }
}

TEST_F(UpgradeOldVersionTest, ARefusedMergeIsTriedAgainAtTheNextLogin) {
  Run();
  // The udid alone is enough for a merge to be due.
  UpgradeOldVersion::SetString("localUdid", "dev-old");
  w.game.SetRule("User.Merge", Refusal("没有可合并的旧账号"));
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(w.StepUntil([&] { return w.GameRequests("User.Merge").size() == 1; }));
  w.c().StepFor(0.3);
  EXPECT_FALSE(Merged());
  EXPECT_EQ(Player().Me.RScore, 2);  // the login's, untouched
  // The refusal stays in force, since what counts here is that the next run asks again and not how
  // it is answered.
  Run();
  ASSERT_TRUE(LogIn());
  ASSERT_TRUE(w.StepUntil([&] { return w.GameRequests("User.Merge").size() == 2; }));
}

// The stand-in game server pays the coins and keeps the progress, which the next login
// brings back.
TEST(UpgradeOldVersionWithTheServer, TheSampleSaveReachesThePlayersAccount) {
  // Declared before the server and the world, so it is destroyed last: the client goes first, then
  // the server, then the folder with its data.
  test::TempFolder serverData{"xq-server"};
  const auto server = test::StartedServer(serverData.path());
  AccountWorld w;
  // The address is built from the port the running server reports, so the server has to be up
  // before the run is described.
  const AccountWorld::Run run{.kavo = false,
                              .serverUrl = "ws://127.0.0.1:" + std::to_string(server->WsPort())};
  w.Start(run);
  UpgradeOldVersion::FakeData();
  UpgradeOldVersion::UpgradeAtFirstLogin();
  w.c().network().LoginGame(false);
  ASSERT_TRUE(w.LoggedIn());
  ASSERT_TRUE(w.StepUntil([] { return PlayerPrefsAES::GetBool("OldImport2", false); }));
  // Gives messages still on their way time to reach the server before the client is started anew.
  w.c().StepFor(0.5);

  w.Start(run);
  UpgradeOldVersion::UpgradeAtFirstLogin();
  w.c().network().LoginGame(false);
  ASSERT_TRUE(w.LoggedIn());
  EXPECT_EQ(w.c().client().Player->UnlockedEndGame->ToString(), R"({"2":91,"3":6})");
  // No import ran this time, so the progress checked above came back from the server with the
  // login.
  EXPECT_EQ(w.c().CountLogs("开始导入旧版本"), 0);
}

}  // namespace
}  // namespace xq::testing
