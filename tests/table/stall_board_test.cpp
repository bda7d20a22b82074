/*
 * Drives the game table of a stall desk through pushes, module events and button handlers, and
 * checks the kick button, the stake and rules dialogs and the requests sent. The fixture builds
 * the desk from JSON and shows the table, then a test feeds messages through its router and steps
 * the world so the screen catches up. Requests wait on the fake server until the test takes one
 * and answers it, which lets the state before and after an answer be compared. Opening the table
 * also opens a stall dialog, so tests that need the bare table first go back to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_info.h"
#include "stall/stall_module.h"
#include "stall/stall_stake_dialog.h"
#include "stall/stall_tips_dialog.h"
#include "table/board/game_board.h"
#include "table/online/online_game_over_dialog.h"
#include "tests/table/fake_game_server.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

constexpr int kMe = 11, kOpp = 22;

// Seat(22, 1, false) gives {"id":22,"name":"p22","side":1,"ready":false,"online":true}, used both
// in the desk's JSON and in pushes.
std::string Seat(int id, int side, bool ready) {
  return R"({"id":)" + std::to_string(id) + R"(,"name":"p)" + std::to_string(id) + R"(","side":)" +
         std::to_string(side) + R"(,"ready":)" + (ready ? "true" : "false") + R"(,"online":true})";
}

// Desk 7 of stall 3 at the table of player 11 on the menu scene, its requests on a fake
// server and its routes on a router of the test's.
class StallBoard : public ::testing::Test {
 protected:
  StallBoard() { TableServices::Router = &router; }
  // Both are plain pointers to objects that belong to one test, the router here and a module in
  // the last test, so they are cleared before the next test can follow them.
  ~StallBoard() override {
    TableServices::Router = nullptr;
    Client::Ins()->Stall = nullptr;
  }

  std::shared_ptr<StallDeskInfo> NewStallDesk(int owner) {
    return std::make_shared<StallDeskInfo>(JObject::Parse(
        R"({"index":1,"id":7,"stallId":3,"validTime":0,"coin":50,"owner":)" +
        std::to_string(owner) + R"(,"totalTime":600,"stepTime":60,"countDown":30,"stepAdd":0})"));
  }
  // Sits the local player at the stall desk, with or without an opponent, before or during
  // a game.
  GameBoard& Open(int owner, bool withOpp, bool playing, bool meReady = false) {
    // The desk's JSON is built piece by piece and closed with the brace added at parsing. A game
    // in progress has state 2 with an empty move list and winner -1, a waiting desk has state 1
    // without them. The local player takes side 0 and the opponent side 1.
    stall = NewStallDesk(owner);
    std::string desk = R"({"id":5,"state":)" + std::to_string(playing ? 2 : 1) +
                       R"(,"mode":7,"watcher":2,"myPlayer":)" + Seat(kMe, 0, meReady);
    if (withOpp) desk += R"(,"oppPlayer":)" + Seat(kOpp, 1, false);
    if (playing) desk += R"(,"moveList":[],"winner":-1)";
    stall->DeskInfo = std::make_shared<DeskInfo>(JObject::Parse(desk + "}"));
    GameBoard::Show(GameInfo::StallGame(stall), stall->DeskInfo);
    t.world().Step();
    // The method returns a reference, so gtest's ASSERT cannot be used here. The exception ends
    // the test in place of a null dereference.
    if (!GameBoard::Ins) throw std::runtime_error("no table");
    return *GameBoard::Ins;
  }
  // The assertion catches an action that the router did not deliver, but it leaves just this
  // helper, so the calling test continues.
  void Push(const std::string& action, const std::string& params) {
    ASSERT_TRUE(Deliver(router, action, params)) << action;
    t.world().Step();
  }
  static bool KickShown(const GameBoard& b) { return b.kickingBtn->activeSelf(); }
  // Closes the stall dialog the set-up opened, back to the table.
  void BackToTable() {
    ZUI::ModMenu::Ins->BackTo(GameBoard::Group, true);
    t.world().Step();
  }
  std::string Tips() { return t.world().Dump("TipCanvas"); }

  TableFixture t{{}, TableFixture::Where::MenuScene};
  FakeGameServer server;
  RPCRouter router;
  std::shared_ptr<StallDeskInfo> stall;
};

TEST_F(StallBoard, TheSetUpTitlesTheDeskAndOpensTheRulesOrTheOwnersStake) {
  struct Case {
    const char* what;
    int owner;
    bool withOpp, playing;
    bool kick, stake, tips;
  } cases[] = {
      {"owner waiting alone", kMe, false, false, false, true, false},
      {"owner with an opponent", kMe, true, false, true, true, false},
      {"owner in a game", kMe, true, true, false, false, true},
      {"player", kOpp, true, false, false, false, true},
  };
  // The kick needs an owner, an opponent and no running game. The stake opens for an owner outside
  // a game, and the rules in the other cases, so exactly one of the two dialogs is expected each
  // time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameBoard& b = Open(c.owner, c.withOpp, c.playing);
    // The stall's id 3 is padded to six digits, and the 7 is the desk's id, not its index, which
    // is 1.
    EXPECT_EQ(b.stallTitleText->text(),
              LocalizedUtil::t("UI_GAMEBOARD_ONSTALLTIPCLICK", std::string("000003"), 7));
    EXPECT_TRUE(b.stallTitleText->gameObject()->activeInHierarchy());
    EXPECT_EQ(b.watchNumLabel->text(), LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") + "2");
    EXPECT_EQ(KickShown(b), c.kick);
    EXPECT_EQ(StallStakeDialog::Ins != nullptr, c.stake);
    EXPECT_EQ(StallTipsDialog::Ins != nullptr, c.tips);
    BackToTable();
  }
  // The title is the way back to the rules.
  GameBoard& b = Open(kOpp, true, false);
  BackToTable();
  // The dialog must be gone first, or finding it after the click would not show that the click
  // opened it.
  ASSERT_EQ(StallTipsDialog::Ins, nullptr);
  b.OnStallTipClick();
  t.world().Step();
  EXPECT_NE(StallTipsDialog::Ins, nullptr);
}

TEST_F(StallBoard, TheKickButtonFollowsTheOpponentAndTheGame) {
  GameBoard& b = Open(kMe, false, false);
  BackToTable();
  EXPECT_FALSE(KickShown(b));
  Push("Desk.OnPlayerJoin", R"({"player":)" + Seat(kOpp, 1, false) + "}");
  EXPECT_TRUE(KickShown(b));
  Push("Desk.OnStart", R"({"coin":500,"side":0,"recordID":9})");
  EXPECT_FALSE(KickShown(b));
  // The opponent is still seated when the game finishes, so the button returns without a new join.
  Push("Game.OnFinish", R"({"result":4,"winner":0,"scoreChange":[0,0],"coinChange":[]})");
  EXPECT_TRUE(KickShown(b));
  Push("Desk.OnPlayerLeave", "{}");
  EXPECT_FALSE(KickShown(b));

  // An opponent who left during the game is not offered for a kick after it.
  Push("Desk.OnPlayerJoin", R"({"player":)" + Seat(kOpp, 1, false) + "}");
  Push("Desk.OnStart", R"({"coin":500,"side":0,"recordID":10})");
  Push("Desk.OnPlayerLeave", "{}");
  // The same finish push as above now leaves the button hidden, because the opponent's seat was
  // emptied during the game.
  Push("Game.OnFinish", R"({"result":5,"winner":0,"scoreChange":[0,0],"coinChange":[]})");
  EXPECT_FALSE(KickShown(b));

  // A player who does not own the desk never sees it.
  GameBoard& other = Open(kOpp, false, false);
  BackToTable();
  Push("Desk.OnPlayerJoin", R"({"player":)" + Seat(33, 1, false) + "}");
  EXPECT_FALSE(KickShown(other));
}

TEST_F(StallBoard, TheOwnersKickSetsTheTableUpAgainWithoutAStallDialog) {
  GameBoard& b = Open(kMe, true, false);
  BackToTable();
  ASSERT_TRUE(KickShown(b));

  // Refused: the opponent stays.
  b.OnKickingClick();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"StallDesk.KickPlayer"});
  // The request names the desk by id 7, not the stall, and the opponent by player id.
  EXPECT_EQ(server.calls.front().params->ToString(), R"({"id":7,"uid":22})");
  // Taking the call removes it from the fake server, so the second click starts with an empty list
  // and the last check can expect none.
  FakeGameServer::Refuse(server.Take());
  t.world().Step();
  EXPECT_EQ(b.seatTop.player->ID, kOpp);
  EXPECT_TRUE(KickShown(b));

  b.OnKickingClick();
  FakeGameServer::Succeed(server.Take());
  t.world().Step();
  EXPECT_EQ(stall->DeskInfo->oppPlayer, nullptr);
  EXPECT_EQ(b.seatTop.player, nullptr);
  EXPECT_TRUE(b.matching);
  EXPECT_FALSE(KickShown(b));
  // An owner waiting alone would normally get the stake dialog when the table opens. After a kick
  // the table is set up again without it.
  EXPECT_EQ(StallStakeDialog::Ins, nullptr);
  EXPECT_EQ(StallTipsDialog::Ins, nullptr);
  // Nobody left to kick: nothing is sent.
  b.OnKickingClick();
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(StallBoard, BecomingTheOwnerOpensTheStakeAndGetsUnready) {
  // The local player starts ready, since otherwise there would be no readiness to take back and no
  // request to check.
  GameBoard& b = Open(kOpp, true, false, true);
  ASSERT_NE(StallTipsDialog::Ins, nullptr);
  // The event carries no data, so the new owner has to be in the desk record before it is
  // triggered.
  stall->OwnerID = kMe;
  StallModule::EventChangeStallDeskMaster.Trigger();
  t.world().Step();
  EXPECT_EQ(StallTipsDialog::Ins, nullptr);
  EXPECT_NE(StallStakeDialog::Ins, nullptr);
  EXPECT_NE(Tips().find(LocalizedUtil::t("GAMECLIENT_STALLMODULE_ONCHANGEMASTER")),
            std::string::npos);
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(server.calls.front().params->ToString(), R"({"ready":false})");
  FakeGameServer::Succeed(server.Take());
  t.world().Step();
  EXPECT_FALSE(b.seatBottom.ready);
  EXPECT_FALSE(stall->DeskInfo->myPlayer->Ready);
}

TEST_F(StallBoard, AnOpenResultDialogTakesTheStallDialogsUntilItCloses) {
  GameBoard& b = Open(kOpp, true, false);
  BackToTable();
  Push("Desk.OnStart", R"({"coin":500,"side":0,"recordID":9})");
  Push("Game.OnFinish", R"({"result":4,"winner":0,"scoreChange":[0,0],"coinChange":[]})");
  // The result dialog comes up with a delay after the finish, so time is advanced before it is
  // looked up.
  t.world().Advance(1.1);
  OnlineGameOverDialog* dialog = OnlineGameOverDialog::ins;
  ASSERT_NE(dialog, nullptr);

  stall->OwnerID = kMe;
  StallModule::EventChangeStallDeskMaster.Trigger();
  StallModule::EventDeskChangeSetting.Trigger({7});
  t.world().Step();
  // With the result dialog open, the two events leave their mark as flags on it and neither stall
  // dialog opens over it.
  EXPECT_TRUE(dialog->ShowStallStake);
  EXPECT_TRUE(dialog->ShowStallTips);
  EXPECT_EQ(StallStakeDialog::Ins, nullptr);
  EXPECT_EQ(StallTipsDialog::Ins, nullptr);
  EXPECT_EQ(b.seatBottom.ready, false);
  EXPECT_TRUE(server.calls.empty());  // not ready: nothing to take back
}

TEST_F(StallBoard, NewTermsOfThisDeskShowTheRulesOnce) {
  Open(kOpp, true, false);
  BackToTable();
  // Desk 8 is not the one shown, so its new stake must be ignored. The same event for desk 7 opens
  // the rules.
  StallModule::EventDeskChangeCoin.Trigger({8});
  t.world().Step();
  EXPECT_EQ(StallTipsDialog::Ins, nullptr);
  StallModule::EventDeskChangeCoin.Trigger({7});
  t.world().Step();
  const ZUI::UIGroupPtr shown = StallTipsDialog::Group;
  ASSERT_NE(shown, nullptr);
  StallModule::EventDeskChangeSetting.Trigger({7});
  t.world().Step();
  // An unchanged group pointer means that the second event did not replace the dialog already
  // open.
  EXPECT_EQ(StallTipsDialog::Group, shown);
}

TEST_F(StallBoard, AResetPushReachesTheCurrentStallsRecordOfTheDesk) {
  StallModule stalls;
  Client::Ins()->Stall = &stalls;
  Open(kMe, false, false);
  BackToTable();
  stalls.NowStall = std::make_shared<StallInfo>(JObject::Parse(
      R"({"id":3,"owner":1,"ownerName":"A","title":"T","notice":"N","createTime":0})"));
  // This is a second record with the same desk id as the one the table was opened with. The push
  // has to update the record listed in the current stall, so the checks read this object.
  auto current = NewStallDesk(kMe);
  current->DeskInfo = std::make_shared<DeskInfo>(JObject::Parse(
      R"({"id":5,"state":1,"mode":7,"watcher":0,"myPlayer":)" + Seat(kMe, 0, false) + "}"));
  stalls.NowStall->Desks.push_back(current);
  // The opponent is listed first and the local player has moved from side 0 to side 1, so players
  // must be matched by id and not by position or former side.
  Push("Desk.Reset", R"({"players":[)" + Seat(kOpp, 0, true) + "," + Seat(kMe, 1, false) + "]}");
  ASSERT_NE(current->DeskInfo->oppPlayer, nullptr);
  EXPECT_EQ(current->DeskInfo->oppPlayer->ID, kOpp);
  EXPECT_EQ(current->DeskInfo->myPlayer->Side, 1);
}

}  // namespace
}  // namespace xq::testing
