// Endgame progress end to end: the client with its real modules over the desktop host against
// the stand-in game server in this process, which stores the progress and opens chapters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "tests/core/connection/connection_client.h"
#include "tests/core/player/seeded_server.h"
#include "tests/support/files/temp_folder.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_level.h"

namespace xq::testing {
namespace {

constexpr int kCoin = 10;
constexpr const char* kUpload = "User.UploadEndGame";
constexpr const char* kUnlock = "User.UnlockEndGameChapter";

class EndGameProgressTest : public ::testing::Test {
 protected:
  // The player's first run makes the account; the store then holds `coins` for the next run.
  std::unique_ptr<ConnectionClient> RunWithCoins(int64_t coins) {
    // The id is copied out because the first client is destroyed at the end of the inner block.
    // The coins are stored while no client is running, and the second login then reads them.
    int64_t id = 0;
    {
      const auto first = Run();
      id = first->client().Player->ID;
    }
    server_.Seed(id, {{kCoin, coins}});
    return Run();
  }

  // Each run uses the same client folder, which is how a second run comes back to the same
  // account.
  std::unique_ptr<ConnectionClient> Run() {
    return ConnectionClient::LoggedIn(server_.url(),
                                      {.data = clientData_.path().string(), .hostScript = ""});
  }

  // Changes the progress in the client's memory only; the server is not told, so its request list
  // stays untouched.
  static void SetProgress(ConnectionClient& c, const std::string& json) {
    c.client().Player->UnlockedEndGame = JObject::Parse(json);
  }

  // Reads what the server has received, not what the client has tried to send, so a test must step
  // the client before it looks here.
  std::vector<std::string> Sent(const std::string& action) const {
    std::vector<std::string> sent;
    for (const SeededServer::Request& request : server_.Requests(action))
      sent.push_back(request.params->ToString());
    return sent;
  }

  static int64_t Coins(ConnectionClient& c) {
    const ItemInfoPtr coins = c.client().Bag->AcquireItemInfo(kCoin);
    // An item missing from the bag gives -1, which cannot be mistaken for a balance of 0.
    return coins ? coins->Amount : -1;
  }

  // The folders come before the server because it is built on the path of the first one and must
  // be destroyed before that folder is.
  test::TempFolder serverData_{"xq-server"};
  test::TempFolder clientData_{"xq-client"};
  SeededServer server_{serverData_.path(), {kUpload, kUnlock}};
};

TEST_F(EndGameProgressTest, ChapterStatesFollowTheProgressObject) {
  const auto c = Run();
  struct Case {
    const char* progress;
    int chapter;
    int current;
    int state;
  };
  // The number is the level to play next. Chapter 1 starts at 1 even when its entry is absent or
  // null, while another chapter without an entry is at 0 and locked. With 90 levels, 90 means that
  // the last is still to be won and 91 that the chapter is passed.
  const Case cases[] = {
      {"{}", 1, 1, EndGameChapterInfo::Open},
      {"{}", 2, 0, EndGameChapterInfo::Locked},
      {R"({"1":null,"2":3})", 1, 1, EndGameChapterInfo::Open},
      {R"({"2":3})", 2, 3, EndGameChapterInfo::Open},
      {R"({"1":90})", 1, 90, EndGameChapterInfo::Open},
      {R"({"1":91})", 1, 91, EndGameChapterInfo::Passed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.progress) + " chapter " + std::to_string(k.chapter));
    SetProgress(*c, k.progress);
    const EndGameChapterInfo info(k.chapter, "");
    EXPECT_EQ(info.CurrentIndex(), k.current);
    EXPECT_EQ(info.GetState(), k.state);
  }
  SetProgress(*c, R"({"1":"x"})");
  EXPECT_ANY_THROW(EndGameChapterInfo(1, "").CurrentIndex());
}

TEST_F(EndGameProgressTest, OnlyTheCurrentLevelsWinMovesTheChapterOnAndIsUploaded) {
  const auto c = Run();
  const std::shared_ptr<EndGameChapter> chapter = EndGameChapter::Load(1);
  ASSERT_EQ(chapter->MaxIndex(), 90);
  SetProgress(*c, R"({"1":9})");
  // Level 5 was won before and level 10 is not reached yet, so neither win counts while the
  // chapter stands at 9.
  EXPECT_FALSE(chapter->GetLevel(5)->Win());
  EXPECT_FALSE(chapter->GetLevel(10)->Win());
  EXPECT_EQ(chapter->CurrentIndex(), 9);
  EXPECT_TRUE(chapter->GetLevel(9)->Win());
  EXPECT_EQ(chapter->CurrentIndex(), 10);
  ASSERT_TRUE(c->StepUntil([&] { return !Sent(kUpload).empty(); }));
  // The upload carries the progress as it is after the win. It is the sole entry, so the two wins
  // that did not count sent nothing.
  EXPECT_EQ(Sent(kUpload), std::vector<std::string>{R"({"info":{"1":10}})"});

  // Logged out the change stays on this device only.
  c->network().OnLogout();
  EXPECT_TRUE(chapter->GetLevel(10)->Win());
  // That nothing arrives cannot be waited for, so the client runs on for a while to give a wrong
  // upload time to show up.
  c->StepFor(0.3);
  EXPECT_EQ(Sent(kUpload).size(), 1u);
}

TEST_F(EndGameProgressTest, TheLastLevelsWinOpensTheNextChapterFree) {
  const auto c = RunWithCoins(100);
  const std::shared_ptr<EndGameChapter> chapter = EndGameChapter::Load(1);
  SetProgress(*c, R"({"1":90})");
  EXPECT_TRUE(chapter->GetLevel(90)->Win());
  EXPECT_EQ(chapter->CurrentIndex(), 91);
  const EndGameChapterInfo next(2, "");
  // Opening the chapter takes a round trip to the server, so the next chapter is asked again while
  // the client steps, until it stands at its first level.
  ASSERT_TRUE(c->StepUntil([&] { return next.CurrentIndex() == 1; }));
  EXPECT_EQ(Sent(kUnlock), std::vector<std::string>{R"({"index":2})"});
  // The account was given coins so that a charge would be visible here.
  EXPECT_EQ(Coins(*c), 100);
  EXPECT_EQ(next.GetState(), EndGameChapterInfo::Open);
}

TEST_F(EndGameProgressTest, APaidUnlockTakesTheCoinsAndAnOpenChapterSendsNothing) {
  const auto c = RunWithCoins(5000);
  int done = 0;
  EndGameChapterInfo(1, "").UnLock([&] { ++done; });
  // The info object is a temporary and gone before the reply comes, yet the callback still has to
  // arrive.
  EndGameChapterInfo(3, "").UnLock([&] { ++done; });
  ASSERT_TRUE(c->StepUntil([&] { return done > 0; }));
  // Chapter 3 cost 5000 - 1000 = 4000 coins.
  EXPECT_EQ(Coins(*c), 1000);
  EXPECT_EQ(EndGameChapterInfo(3, "").CurrentIndex(), 1);
  EndGameChapterInfo(3, "").UnLock([&] { ++done; });
  // Refused for too few coins: the chapter stays locked and nothing is called back.
  EndGameChapterInfo(4, "").UnLock([&] { ++done; });
  c->StepFor(0.3);
  // Chapter 1 and the second try at chapter 3 are absent: an open chapter is settled in the
  // client, without a request.
  EXPECT_EQ(Sent(kUnlock), (std::vector<std::string>{R"({"index":3})", R"({"index":4})"}));
  // Of the four calls only the purchase of chapter 3 called back; an open chapter does not report
  // success either.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(EndGameChapterInfo(4, "").CurrentIndex(), 0);
  EXPECT_EQ(Coins(*c), 1000);
}

}  // namespace
}  // namespace xq::testing
