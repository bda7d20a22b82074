/*
 * Runs the online table screen against a fake server and a router owned by the fixture. A test
 * opens a desk from JSON, delivers server pushes by action name, steps or advances the world's
 * clock, then checks seat flags, drawn nodes, logged lines and the calls the table sent. The table
 * adds its routes when it opens and drops them when it closes, so a push needs an open table
 * first. Service hooks are static and outlive a test, so a hook that captures test locals has to
 * be cleared before those locals go. Later tests work on the ready panel, whose marks and redraws
 * depend on the server's reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/connection/network_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"
#include "social/rank/rank_match_over_dialog.h"
#include "table/board/chat_dialog.h"
#include "table/board/game_board.h"
#include "table/board/record_controls.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "table/online/panels/current_field.h"
#include "table/online/panels/online_game_panel.h"
#include "table/online/panels/player_info_item.h"
#include "tests/table/fake_game_server.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

using ::testing::HasSubstr;

// Id 11 is the local player throughout. The object must end in "online":true}, because the resume
// tests search for that text and splice clock values in front of its closing brace.
constexpr const char* kMe = R"({"id":11,"name":"me","side":0,"ready":false,"online":true})";
constexpr const char* kOpp = R"({"id":22,"name":"opp","side":1,"ready":false,"online":true})";

// Builds the desk JSON that Open parses. The extra text goes in just before the closing brace, so
// it must begin with its own comma, as in ,"moveList":[...]. myPlayer is written before oppPlayer,
// which makes the first match of a player field belong to the local player.
std::string Desk(int state, bool withOpp, const std::string& extra = "") {
  std::string json =
      R"({"id":5,"state":)" + std::to_string(state) + R"(,"mode":2,"watcher":1,"myPlayer":)" + kMe;
  if (withOpp) json += std::string(R"(,"oppPlayer":)") + kOpp;
  return json + extra + "}";
}

// A Normal5 desk table on the menu scene, its routes on a router of the test's.
class OnlineBoard : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the address stored here is that of a finished
  // router.
  OnlineBoard() { TableServices::Router = &router; }
  // Runs before the members are destroyed, so the static pointer is gone before the router it
  // points to. LeaveDesk is cleared here as well because a test may have set it to a lambda over
  // its own locals.
  ~OnlineBoard() override {
    TableServices::Router = nullptr;
    TableServices::LeaveDesk = nullptr;
  }

  // Shows the table as Normal5 and steps once before looking for the instance. It throws instead
  // of using ASSERT, since ASSERT macros need a function that returns void. The reference is to
  // the table current at this call, so a test that opens another must take it anew.
  GameBoard& Open(const std::string& desk) {
    GameBoard::Show(GameInfo::OnlinePvp(OnlineGameMode::Normal5),
                    std::make_shared<DeskInfo>(JObject::Parse(desk)));
    t.world().Step();
    if (!GameBoard::Ins) throw std::runtime_error("no table");
    return *GameBoard::Ins;
  }
  // A failed ASSERT here returns from this helper but not from the calling test, which goes on
  // with the push undelivered. The step afterwards lets the table react before the caller checks
  // it.
  void Push(const std::string& action, const std::string& params) {
    ASSERT_TRUE(Deliver(router, action, params)) << action;
    t.world().Step();
  }
  // Counts the lines that contain the text, not its occurrences: each comparison adds 0 or 1.
  // Callers compare with a count taken earlier, so the same line logged by a previous case does no
  // harm.
  int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& line : t.world().Logs()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  std::string Tips() { return t.world().Dump("TipCanvas"); }
  std::string Stack() { return t.world().Dump("Canvas/GameArea/SafeArea/ModMenu"); }

  // Members are destroyed in reverse order: router, server, then this world with its table. The
  // table can therefore outlive the router, which is why the destructor clears the static pointer
  // first.
  TableFixture t{{}, TableFixture::Where::MenuScene};
  FakeGameServer server;
  RPCRouter router;
};

TEST_F(OnlineBoard, AWaitingDeskShowsThePanelAndTakesTheDesksPushesUntilClosed) {
  // State 1 with no opponent is a desk still waiting: the top seat is empty and the table counts
  // as matching.
  GameBoard& b = Open(Desk(1, false));
  EXPECT_TRUE(b.onlinePanel->activeSelf());
  EXPECT_TRUE(b.matching);
  EXPECT_EQ(b.seatBottom.player->ID, 11);
  EXPECT_EQ(b.seatTop.player, nullptr);
  EXPECT_EQ(b.watchNumLabel->text(), LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") + "1");
  EXPECT_TRUE(router.Get("Desk.OnPlayerJoin"));
  EXPECT_TRUE(router.Get("Game.OnAddMove"));

  Push("Desk.OnPlayerJoin", std::string(R"({"player":)") + kOpp + "}");
  EXPECT_FALSE(b.matching);
  EXPECT_EQ(b.seatTop.player->ID, 22);
  // The opponent's ready mark starts the countdown on the local seat, which is the one still not
  // ready. No tip may appear here; the same push after a finished game does show one.
  Push("Desk.OnPlayerChangeReady", R"({"ready":true})");
  EXPECT_TRUE(b.seatTop.ready);
  EXPECT_TRUE(b.seatBottom.countdown);
  EXPECT_THAT(Tips(),
              ::testing::Not(HasSubstr(LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY"))));
  Push("Desk.OnPlayerDisconnect", "{}");
  EXPECT_TRUE(b.seatTop.offline);
  Push("Desk.OnPlayerConnect", "{}");
  EXPECT_FALSE(b.seatTop.offline);
  // Leaving before the start empties the seat.
  Push("Desk.OnPlayerLeave", "{}");
  EXPECT_EQ(b.seatTop.player, nullptr);
  EXPECT_FALSE(b.seatBottom.countdown);
  EXPECT_TRUE(b.matching);

  Push("Desk.OnWatcherEnter",
       R"({"count":3,"watcher":[{"id":31,"name":"w1"},{"id":32,"name":"w2"}]})");
  EXPECT_EQ(b.deskInfo->watcherInfo.size(), 2u);
  // Entering watchers arrive as objects, leaving ones as bare ids, so removal goes by id: taking
  // 31 out of {31, 32} leaves 32.
  Push("Desk.OnWatcherLeave", R"({"count":2,"watcher":[31]})");
  ASSERT_EQ(b.deskInfo->watcherInfo.size(), 1u);
  EXPECT_EQ(b.deskInfo->watcherInfo[0].ID, 32);
  // The label follows the pushed count, not the length of the list: it reads 2 while one watcher
  // is listed.
  EXPECT_EQ(b.watchNumLabel->text(), LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") + "2");

  b.OnBackClick();
  t.world().Step();
  // The whole list of calls is compared, so this also proves that none of the pushes above made
  // the table send something.
  EXPECT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
  EXPECT_FALSE(GameBoard::isOpen);
  EXPECT_FALSE(router.Get("Desk.OnPlayerJoin"));
  EXPECT_FALSE(router.Get("Game.OnAddMove"));
}

TEST_F(OnlineBoard, TheStartPlaysTheSideTheServerGivesAndALeaveDuringPlayKeepsTheSeat) {
  GameBoard& b = Open(Desk(1, true));
  // The desk put the local player on side 0, but the start says side 1, and the start wins. The
  // depths below follow from it: 0 for the side played here, -1 for the opponent's.
  Push("Desk.OnStart", R"({"coin":900,"side":1,"recordID":77})");
  EXPECT_EQ(b.chess->State, GameState::Playing);
  EXPECT_EQ(b.gameInfo->MySide, 1);
  EXPECT_EQ(b.chess->PlayerOf(0)->AiDepth, -1);
  EXPECT_EQ(b.chess->PlayerOf(1)->AiDepth, 0);
  EXPECT_EQ(b.deskInfo->recordID, 77);
  EXPECT_FALSE(b.onlinePanel->activeSelf());

  // The same push that empties the seat on a waiting desk must keep the player during play and
  // just mark the seat as left.
  Push("Desk.OnPlayerLeave", "{}");
  ASSERT_NE(b.seatTop.player, nullptr);
  EXPECT_TRUE(b.seatTop.left);
}

TEST_F(OnlineBoard, PresetChatShowsOnTheSendersSeatAndIgnoresUnknownIds) {
  GameBoard& b = Open(Desk(1, true));
  // The uid chooses the seat: 11 is the bottom one, 22 the top one.
  Push("Desk.OnChatMsgPreset", R"({"id":3,"uid":11})");
  EXPECT_EQ(b.seatBottom.chat, 3);
  Push("Desk.OnChatMsgPreset", R"({"id":13,"uid":22})");
  EXPECT_EQ(b.seatTop.chat, 13);
  // 13 was accepted above, so 14 is the first id past the end, and -1 lies below the range.
  // Neither may disturb the phrase already on the seat, hence the repeated check for 13.
  for (const char* bad : {R"({"id":14,"uid":22})", R"({"id":-1,"uid":22})"}) {
    Push("Desk.OnChatMsgPreset", bad);
    EXPECT_EQ(b.seatTop.chat, 13) << bad;
  }
  EXPECT_TRUE(t.world().HasLog("is not a preset"));

  ChatDialog::Show();
  t.world().Step();
  rt::RectTransform* row =
      t.world().Find("Canvas/GameArea/SafeArea/ModMenu")->transform().FindDeep("ChatItem5");
  ASSERT_NE(row, nullptr);
  // A click on a phrase row sends that row's number as the id and closes the dialog, so the row
  // must be missing from the dump afterwards.
  t.world().ClickRaw(row->gameObject());
  t.world().Step();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.SendChatPreset"});
  EXPECT_EQ(server.calls[0].params->ToString(), R"({"id":5})");
  EXPECT_THAT(Stack(), ::testing::Not(HasSubstr("ChatItem5")));
}

TEST_F(OnlineBoard, AResetPushSeatsTheLocalPlayerAtTheBottom) {
  GameBoard& b = Open(Desk(1, true));
  // The opponent comes first in this list and the sides are swapped, so the local player has to be
  // found by id and not by position or by the old side. The opponent is ready and the local player
  // is not, which starts the bottom countdown.
  Push("Desk.Reset", std::string(R"({"players":[)") +
                         R"({"id":22,"name":"opp","side":0,"ready":true},)" +
                         R"({"id":11,"name":"me","side":1,"ready":false}]})");
  EXPECT_EQ(b.seatBottom.player->ID, 11);
  EXPECT_EQ(b.gameInfo->MySide, 1);
  EXPECT_TRUE(b.seatTop.ready);
  EXPECT_TRUE(b.seatBottom.countdown);
  // A reset replaces both seats: a list with the local player alone empties the top seat and stops
  // the countdown that the absent opponent had caused.
  Push("Desk.Reset", R"({"players":[{"id":11,"name":"me","side":0}]})");
  EXPECT_EQ(b.seatTop.player, nullptr);
  EXPECT_FALSE(b.seatBottom.countdown);
  // Seats without the local player are not this client's desk.
  Push("Desk.Reset", R"({"players":[{"id":40,"name":"x"},{"id":41,"name":"y"}]})");
  EXPECT_EQ(b.seatBottom.player->ID, 11);
}

TEST_F(OnlineBoard, AResumedRunningDeskReplaysItsMovesAndRestoresBothClocks) {
  const std::string moves = R"(,"moveList":[)" + std::to_string(Mv("h2", "e2")) + "," +
                            std::to_string(Mv("h9", "g7")) + "]";
  std::string desk = Desk(2, true, moves);
  // Red (me) has used 20 s and is 5 s into the running step; black 12 s.
  desk.replace(desk.find(R"("online":true})"), 14,
               R"("online":true,"timeUsed":20,"stepUsed":5000})");
  GameBoard& b = Open(desk);
  // Two replayed moves bring the turn back to side 0, so that clock must run and the other must
  // stand still.
  EXPECT_EQ(b.chess->TotalMoves(), 2);
  EXPECT_TRUE(t.BoardMatchesPosition());
  CChessTimer& mine = *b.chess->PlayerOf(0)->Timer;
  // The two values use different units: timeUsed is in seconds and stepUsed in milliseconds. The 5
  // s of the running step are not part of the total of 20, and the tolerance of 100 ms leaves room
  // for time passing while the table opens.
  EXPECT_EQ(mine.TotalTimeUsed, 20);
  EXPECT_TRUE(mine.IsRunning());
  EXPECT_NEAR(static_cast<double>(mine.StepTimeUsedMs()), 5000, 100);
  EXPECT_FALSE(b.chess->PlayerOf(1)->Timer->IsRunning());
}

TEST_F(OnlineBoard, AResumedDeskWhoseGameIsOverEndsItWithoutRewardAndKeepsTheClocks) {
  // The desk still says state 2, as for a running game, but it carries a result. The table must
  // end the game from that result, here 3 for a timeout won by side 0, instead of starting a
  // clock.
  std::string desk = Desk(
      2, true, R"(,"moveList":[)" + std::to_string(Mv("h2", "e2")) + R"(],"result":3,"winner":0)");
  desk.replace(desk.find(R"("online":true})"), 14, R"("online":true,"timeUsed":31})");
  GameBoard& b = Open(desk);
  EXPECT_EQ(b.chess->State, GameState::End);
  EXPECT_EQ(b.chess->Result, GameResult::Timeout);
  EXPECT_EQ(b.chess->WinSide, 0);
  EXPECT_EQ(b.chess->PlayerOf(0)->Timer->TotalTimeUsed, 31);
  t.world().Advance(1.1);
  EXPECT_TRUE(t.world().HasLog("result dialog UI/OnlineGameOverDialog, reward 0"));
}

// One finish push with its expected outcome. The delay is in seconds, and the logged text includes
// the reward, so a match checks both the dialog and the amount.
struct EndCase {
  const char* name;
  std::string finish;
  float delay;
  std::string logged;  // the result dialog the table asked for
};

TEST_F(OnlineBoard, TheFinishOpensTheResultDialogAfterItsDelayWithTheReward) {
  // The reward is the third number in the local side's entry of coinChange. The local side is 0,
  // so [1100,1000,100] gives 100 and [900,1000,-100] gives -100. The last case has an entry of one
  // number and no winner, and must fall back to 0 instead of reading past the end.
  const EndCase cases[] = {
      {"give-up",
       R"({"result":4,"winner":0,"scoreChange":[20,-20],"coinChange":[[1100,1000,100],[900,1000,-100]]})",
       0.3f, "result dialog UI/OnlineGameOverDialog, reward 100"},
      {"mate",
       R"({"result":1,"winner":1,"scoreChange":[-20,20],"coinChange":[[900,1000,-100],[1100,1000,100]]})",
       1.0f, "result dialog UI/OnlineGameOverDialog, reward -100"},
      {"short lists", R"({"result":2,"scoreChange":[],"coinChange":[[1000]]})", 0.3f,
       "result dialog UI/OnlineGameOverDialog, reward 0"},
  };
  for (const EndCase& k : cases) {
    SCOPED_TRACE(k.name);
    GameBoard& b = Open(Desk(1, true));
    Push("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":1})");
    // Calls the route directly instead of through Push, so the end of the game is checked with no
    // world step in between.
    router.Get("Game.OnFinish")(Incoming("Game.OnFinish", k.finish));
    EXPECT_EQ(b.chess->State, GameState::End);
    EXPECT_FALSE(b.seatTop.ready);
    const int before = LogCount(k.logged);
    // Looks 0.1 s before and 0.1 s after the delay. For the mate that means no new line at 0.9 s
    // and exactly one at 1.1 s.
    t.world().Advance(k.delay - 0.1f);
    EXPECT_EQ(LogCount(k.logged), before);
    t.world().Advance(0.2f);
    EXPECT_EQ(LogCount(k.logged), before + 1);
    // Ready again after the end: the opponent wants another game.
    Push("Desk.OnPlayerChangeReady", R"({"ready":true})");
    EXPECT_THAT(Tips(), HasSubstr(LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY")));
  }
}

TEST_F(OnlineBoard, ARankedMatchEndsInItsOwnResultDialogWithTheScoresAndNoCoins) {
  std::string desk = Desk(1, true);
  // Swaps the 8 characters of the mode entry. Open still passes Normal5, so the mode inside the
  // desk is what sends this finish to the ranked dialog; the same kind of finish in mode 2 opens
  // the ordinary one.
  desk.replace(desk.find(R"("mode":2)"), 8, R"("mode":6)");
  GameBoard& b = Open(desk);
  Push("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":1})");
  router.Get("Game.OnFinish")(Incoming(
      "Game.OnFinish",
      R"({"result":1,"winner":0,"scoreChange":[12,-12],"coinChange":[[1100,1000,100],[900,1000,-100]]})"));
  t.world().Advance(0.9f);
  EXPECT_EQ(RankMatchOverDialog::Ins, nullptr) << "a mate waits 1 s";
  t.world().Advance(0.2f);
  ASSERT_NE(RankMatchOverDialog::Ins, nullptr);
  EXPECT_EQ(RankMatchOverDialog::Ins->scoreChange, (std::vector<int>{12, -12}));
  EXPECT_EQ(RankMatchOverDialog::Ins->deskInfo, b.deskInfo);
  EXPECT_EQ(RankMatchOverDialog::Ins->gameInfo, b.gameInfo);
  EXPECT_FALSE(t.world().HasLog("result dialog UI/OnlineGameOverDialog"));
}

TEST_F(OnlineBoard, AnOpponentsOfferIsAnsweredFromTheConfirm) {
  // One offer with the button pressed on it. The text is a localization key, while sent is the
  // exact JSON expected in the answer.
  struct Offer {
    const char* push;
    const char* text;
    const char* answer;
    const char* button;
    const char* sent;
  } offers[] = {
      {"Game.OnRequestDraw", "C_CHESS_ON_REQUEST_DRAW", "Game.ConfirmDraw", "BtnConfirm",
       R"({"agree":true})"},
      {"Game.OnRequestDraw", "C_CHESS_ON_REQUEST_DRAW", "Game.ConfirmDraw", "BtnCancel",
       R"({"agree":false})"},
      {"Game.OnRequestUndo", "C_CHESS_ON_REQUEST_UNDO", "Game.ConfirmUndo", "BtnConfirm",
       R"({"agree":true})"},
  };
  // One table serves all the offers, so each confirm has to be closed and its call taken before
  // the next offer arrives.
  Open(Desk(1, true));
  Push("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":1})");
  for (const Offer& o : offers) {
    SCOPED_TRACE(std::string(o.push) + " " + o.button);
    Push(o.push, "{}");
    EXPECT_THAT(Stack(), HasSubstr(LocalizedUtil::t(o.text)));
    EXPECT_THAT(Stack(), HasSubstr(LocalizedUtil::t("C_CHESS_ON_REQUEST_UNDO_1")));
    rt::RectTransform* button =
        t.world().Find("Canvas/GameArea/SafeArea/ModMenu")->transform().FindDeep(o.button);
    ASSERT_NE(button, nullptr);
    t.world().ClickRaw(button->gameObject());
    t.world().Step();
    ASSERT_EQ(server.Actions(), std::vector<std::string>{o.answer});
    // Take removes the call, which is why the list checked above holds a single action in every
    // round.
    EXPECT_EQ(server.Take().params->ToString(), o.sent);
  }
  Push("Game.OnRejectDraw", "{}");
  EXPECT_THAT(Tips(), HasSubstr(LocalizedUtil::t("C_CHESS_ON_REJECT_DRAW")));
}

TEST_F(OnlineBoard, TheUndoButtonFollowsTheGameAndTakesBackByMode) {
  int cards = 1, used = 0;
  // These hooks capture locals by reference, and the fixture's destructor does not clear them, so
  // the test resets them itself at its end.
  TableServices::UndoCardCount = [&] { return cards; };
  TableServices::UseUndoCard = [&](std::function<void(int)> done) {
    ++used;
    --cards;
    done(3);
  };
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  auto* undo = GameBoard::Ins->gameObject()->transform().Find("btnGroup/undoBtn");
  ASSERT_NE(undo, nullptr);
  rt::Button* button = undo->gameObject()->GetComponent<rt::Button>();
  ASSERT_NE(button, nullptr);
  if (!button) return;
  EXPECT_FALSE(button->interactable());
  // One move by the player and one reply by the computer make two. The undo has to take back both,
  // so the count goes from 2 to 0 and the turn is the player's again, at the price of one card.
  t.Play(Sq("h2"), Sq("e2"));
  t.Settle();
  ASSERT_EQ(t.chess().TotalMoves(), 2);
  EXPECT_TRUE(button->interactable());
  t.world().ClickRaw(undo->gameObject());
  t.Settle();
  EXPECT_EQ(used, 1);
  EXPECT_EQ(t.chess().TotalMoves(), 0);
  EXPECT_FALSE(button->interactable());
  // Without a card nothing is taken back.
  t.Play(Sq("h2"), Sq("e2"));
  t.Settle();
  t.world().ClickRaw(undo->gameObject());
  t.Settle();
  EXPECT_EQ(used, 1);
  EXPECT_EQ(t.chess().TotalMoves(), 2);

  // On a desk the opponent is asked, after a confirm.
  Open(Desk(1, true));
  Push("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":1})");
  // The button is looked up again because a new table has been opened. No cards are left by now,
  // yet the request still goes out: on a desk the undo depends on the opponent, not on a card.
  undo = GameBoard::Ins->gameObject()->transform().Find("btnGroup/undoBtn");
  t.world().ClickRaw(undo->gameObject());
  t.world().Step();
  EXPECT_THAT(Stack(), HasSubstr(LocalizedUtil::t("MakeSure_undoGame")));
  t.world().ClickRaw(t.world()
                         .Find("Canvas/GameArea/SafeArea/ModMenu")
                         ->transform()
                         .FindDeep("BtnConfirm")
                         ->gameObject());
  t.world().Step();
  EXPECT_EQ(server.Actions(), std::vector<std::string>{"Game.RequestUndo"});
  TableServices::UndoCardCount = nullptr;
  TableServices::UseUndoCard = nullptr;
}

TEST_F(OnlineBoard, WithoutAnUndoCardTheShopsIsOfferedBoughtThenUsed) {
  int cards = 0, used = 0, bought = 0;
  // One coin below the price of 300, so the first attempt fails by the smallest possible amount.
  int64_t coins = 299;
  std::vector<std::pair<int, int>> malls;
  TableServices::UndoCardCount = [&] { return cards; };
  TableServices::UseUndoCard = [&](std::function<void(int)> done) {
    ++used;
    --cards;
    done(12);
  };
  // Offers the item for type 3 alone and returns no offer for other types. Buying adds the card
  // before it reports success, so the card is there when the table goes on to use it.
  TableServices::OfferOf = [&](int itemType) -> std::optional<PropOffer> {
    if (itemType != 3) return std::nullopt;
    return PropOffer{12, 300, [&](std::function<void(bool)> done) {
                       ++bought;
                       ++cards;
                       done(true);
                     }};
  };
  TableServices::Coins = [&] { return coins; };
  TableServices::ShowMall = [&](int index, int child) { malls.emplace_back(index, child); };
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  rt::GameObject* undo =
      GameBoard::Ins->gameObject()->transform().Find("btnGroup/undoBtn")->gameObject();
  // Settles instead of stepping once, so that an undo started by the confirm is complete before
  // the moves are counted.
  auto confirm = [&] {
    t.world().ClickRaw(t.world()
                           .Find("Canvas/GameArea/SafeArea/ModMenu")
                           ->transform()
                           .FindDeep("BtnConfirm")
                           ->gameObject());
    t.Settle();
  };
  t.Play(Sq("h2"), Sq("e2"));
  t.Settle();
  t.world().ClickRaw(undo);
  t.world().Step();
  EXPECT_THAT(Stack(), HasSubstr("花费300金币"));
  // With 299 coins the confirm leads to a tip and one opening of the mall, while nothing is bought
  // and both moves stay on the board.
  confirm();
  EXPECT_THAT(Tips(), HasSubstr(LocalizedUtil::t("UI_UNDOBTN_ONCLICK")));
  EXPECT_EQ(malls, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(t.chess().TotalMoves(), 2);

  // Exactly the price is enough. The same confirm now buys the card and uses it straight away, so
  // the cards end at 0 again and both moves are taken back.
  coins = 300;
  t.world().ClickRaw(undo);
  t.world().Step();
  confirm();
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(cards, 0);
  EXPECT_EQ(t.chess().TotalMoves(), 0);
  TableServices::UndoCardCount = nullptr;
  TableServices::UseUndoCard = nullptr;
  TableServices::OfferOf = nullptr;
  TableServices::Coins = nullptr;
  TableServices::ShowMall = nullptr;
}

TEST_F(OnlineBoard, ALocalGameAsksForItsRewardBeforeTheResultDialog) {
  // One local ending. Side 0 is the local player against the computer, so a winSide of 1 is a
  // loss. A null key means the dialog must open without asking the server.
  struct Case {
    const char* name;
    GameInfo info;
    int winSide;
    const char* key;     // the reward asked for; none: no request
    bool serverAnswers;  // with a change of 50
    const char* logged;
  } cases[] = {
      {"lost", GameInfo::LocalAi(1, {}), 1, R"({"key":"LocalAiLose"})", true,
       "result dialog UI/LocalGameOverDialog, reward 50"},
      {"won, request failed", GameInfo::LocalAi(1, {}), 0, R"({"key":"LocalAiWin"})", false,
       "result dialog UI/LocalGameOverDialog, reward 0"},
      {"two people", GameInfo::LocalPvp(), 0, nullptr, false,
       "result dialog UI/LocalGameOverDialog, reward 0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameBoard::Show(k.info);
    t.world().Step();
    // Sets the end state by hand and raises the event itself, so no game has to be played out.
    // State and winner must be set first, because the handlers read them during the trigger.
    t.chess().State = GameState::End;
    t.chess().WinSide = k.winSide;
    const int before = LogCount(k.logged);
    CChess::EvtGameEnd.Trigger();
    if (k.key) {
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"User.LocalGameReward"});
      const auto call = server.Take();
      EXPECT_EQ(call.params->ToString(), k.key);
      // While the request is open the dialog must hold back, since its reward is not known yet.
      EXPECT_EQ(LogCount(k.logged), before);
      if (k.serverAnswers)
        FakeGameServer::Succeed(call, R"({"id":10,"amount":1050,"change":50})");
      else
        FakeGameServer::Refuse(call);
    }
    // No world step comes before this check: the dialog is asked for within the reply, or within
    // the trigger itself when there is no request.
    EXPECT_EQ(LogCount(k.logged), before + 1);
  }
}

TEST_F(OnlineBoard, AutoPlayStepsARecordOnceASecondAndStopsAtItsEnd) {
  const std::vector<int> moves = {Mv("h2", "e2"), Mv("h9", "g7"), Mv("h0", "g2")};
  auto record = std::make_shared<CChessRecord>("", moves, GameResult::None, -1);
  GameBoard::Show(GameInfo::ViewRecord(record, {}, {}, std::nullopt));
  t.world().Step();
  rt::RectTransform& table = GameBoard::Ins->gameObject()->transform();
  auto button = [&](const char* path) {
    return table.Find(std::string("recordControls/") + path)
        ->gameObject()
        ->GetComponent<rt::Button>();
  };
  auto label = [&] {
    return t.world().TextOf(t.PathOf(table.Find("recordControls/stepNum")->gameObject()));
  };
  ASSERT_TRUE(table.Find("recordControls")->gameObject()->activeSelf());
  EXPECT_EQ(label(), LocalizedUtil::t("STEP_NUM_LABEL_REFRESH") + "0/3");
  EXPECT_FALSE(button("stepBack")->interactable());
  EXPECT_TRUE(button("stepNext")->interactable());

  t.world().ClickRaw(table.Find("recordControls/autoBtn")->gameObject());
  // The steps begin at 0 s, 1.4 s and 2.8 s, each being 0.4 s of animation and then a wait of 1 s.
  // The checks fall at 0.5 s, 1.3 s, 1.5 s and 4.5 s, where 1, 1, 2 and 3 moves have been made.
  t.world().Advance(0.5);  // the first step at once, its animation 0.4 s
  EXPECT_EQ(t.chess().TotalMoves(), 1);
  EXPECT_FALSE(button("stepNext")->interactable());  // moves remain, but auto-play runs
  t.world().Advance(0.8);
  EXPECT_EQ(t.chess().TotalMoves(), 1);  // the next comes a second after the animation
  t.world().Advance(0.2);
  EXPECT_EQ(t.chess().TotalMoves(), 2);
  t.world().Advance(3.0);
  EXPECT_EQ(t.chess().TotalMoves(), 3);
  EXPECT_EQ(label(), LocalizedUtil::t("STEP_NUM_LABEL_REFRESH") + "3/3");
  EXPECT_FALSE(button("autoBtn")->interactable());
  EXPECT_TRUE(button("stepBack")->interactable());
  // Calls the handler directly, because the button is no longer interactable at the end of the
  // record. The handler has to cope with that by itself and answers with a tip.
  GameBoard::Ins->gameObject()->GetComponentInChildren<AutoBtn>(true)->OnClick();
  t.world().Step();
  EXPECT_THAT(Tips(), HasSubstr(LocalizedUtil::t("AUTO_BTN_ON_CLICK")));

  // Stepping back must work once auto-play has stopped at the end, and takes back a single move.
  t.world().ClickRaw(table.Find("recordControls/stepBack")->gameObject());
  t.Settle();
  EXPECT_EQ(t.chess().TotalMoves(), 2);
}

TEST_F(OnlineBoard, TheKickOutLeavesTheDesk) {
  Open(Desk(1, true));
  int left = 0;
  // Replaces the real leaving with a counter. The lambda refers to a local, and the fixture's
  // destructor clears the hook.
  TableServices::LeaveDesk = [&](bool stall) {
    EXPECT_FALSE(stall);
    ++left;
  };
  Push("Desk.OnKickout", "{}");
  EXPECT_EQ(left, 1);
  EXPECT_THAT(Tips(), HasSubstr(LocalizedUtil::t("GAME_BOARD_ON_KICKOUT")));
}

TEST_F(OnlineBoard, TheWaitingMarkShowsItsIndicatorOnlyAfterASecond) {
  GameBoard& b = Open(Desk(2, true));
  CChessWaitTip& wait = *b.WaitTip;
  b.ShowWaiting();
  t.world().Advance(0.5);
  EXPECT_TRUE(wait.Cover->activeSelf());
  EXPECT_FALSE(wait.Tip->activeSelf());
  // Hidden after 0.5 s, the mark must also cancel its pending indicator: 1.5 s after the first
  // showing there is still none. The second showing then counts its second from the start, so the
  // indicator is up after 1.1 s.
  b.HideWaiting();
  t.world().Advance(1.0);
  EXPECT_FALSE(wait.Cover->activeSelf());
  EXPECT_FALSE(wait.Tip->activeSelf());
  EXPECT_EQ(wait.CanvasGroup->alpha, 0);
  b.ShowWaiting();
  t.world().Advance(1.1);
  EXPECT_TRUE(wait.Tip->activeSelf());
}

// What a seat panel shows, in one line for the step tables.
std::string Shown(const PlayerInfoItem& seat) {
  std::string line = seat.nickname->text();
  if (seat.Robot) line += " robot";
  if (seat.Ready()) line += " ready";
  if (seat.readyTimerNode->activeSelf()) line += " countdown";
  if (seat.offlineNode->activeSelf()) line += " offline";
  if (seat.disconnect->activeSelf()) line += " link-lost";
  if (seat.IsLeave) line += " left";
  return line;
}

TEST_F(OnlineBoard, TheSeatPanelsDrawTheDesksSeatsAfterEachPush) {
  GameBoard& b = Open(Desk(1, false));
  // Both references are held through all the steps, so the pushes have to redraw these same
  // panels.
  const PlayerInfoItem& top = *b.TopSeat();
  const PlayerInfoItem& bottom = *b.BottomSeat();
  const std::string empty = LocalizedUtil::t(PlayerInfoItem::kEmptySeatKey);
  EXPECT_EQ(Shown(top), empty);
  EXPECT_EQ(top.PlayerInfo->ID, -1);
  EXPECT_TRUE(top.rankName->text().empty());
  EXPECT_EQ(Shown(bottom), "me");
  EXPECT_TRUE(bottom.ForMe);
  EXPECT_FALSE(top.ForMe);

  struct Step {
    const char* action;
    std::string params;
    std::string top, bottom;
  };
  const std::string robot =
      R"({"player":{"id":23,"name":"bot","side":1,"ready":true,"online":true,"robot":true}})";
  // Each row starts from the seats the previous one left, so the order matters. A robot that joins
  // already ready starts no countdown for the local player, while a later change to ready does.
  // The start clears the ready marks and countdowns of both seats.
  const Step steps[] = {
      {"Desk.OnPlayerJoin", robot, "bot robot ready", "me"},
      {"Desk.OnPlayerLeave", "{}", empty, "me"},
      {"Desk.OnPlayerJoin", std::string(R"({"player":)") + kOpp + "}", "opp", "me"},
      {"Desk.OnPlayerChangeReady", R"({"ready":true})", "opp ready", "me countdown"},
      {"Desk.OnPlayerDisconnect", "{}", "opp ready offline", "me countdown"},
      {"Desk.OnPlayerConnect", "{}", "opp ready", "me countdown"},
      {"Desk.OnPlayerChangeReady", R"({"ready":false})", "opp", "me"},
      {"Desk.Reset",
       std::string(R"({"players":[{"id":11,"name":"me","ready":true},)") +
           R"({"id":22,"name":"opp2","side":1}]})",
       "opp2 countdown", "me ready"},
      {"Desk.OnStart", R"({"coin":900,"side":0,"recordID":7})", "opp2", "me"},
      // During a game the seat stays, marked as left.
      {"Desk.OnPlayerLeave", "{}", "opp2 left", "me"},
  };
  for (const Step& step : steps) {
    Push(step.action, step.params);
    EXPECT_EQ(Shown(top), step.top) << step.action << " " << step.params;
    EXPECT_EQ(Shown(bottom), step.bottom) << step.action << " " << step.params;
  }

  // This is the client's own connection, raised as an event and not as a push, so it marks the
  // local seat. An opponent's lost connection shows as offline instead.
  NetworkModule::EvtDisconnect.Trigger();
  t.world().Step();
  EXPECT_EQ(Shown(bottom), "me link-lost");
  NetworkModule::EvtConnect.Trigger();
  t.world().Step();
  EXPECT_EQ(Shown(bottom), "me");
}

// A change of one seat redraws both, which must neither restart the other's countdown nor cut
// its chat bubble short.
TEST_F(OnlineBoard, ASeatRedrawKeepsTheRunningCountdownAndChatAndRepeatsAPhrase) {
  GameBoard& b = Open(Desk(1, true));
  const PlayerInfoItem& bottom = *b.BottomSeat();
  const PlayerInfoItem& top = *b.TopSeat();
  Push("Desk.OnPlayerChangeReady", R"({"ready":true})");
  Push("Desk.OnChatMsgPreset", R"({"id":3,"uid":22})");
  // The countdown and the bubble both started 2.05 s before the redraw, and a restarted countdown
  // would no longer read 18. The bubble is still up now, so it lasts longer than 2.05 s; had the
  // redraw restarted it, it would still be visible 1.5 s later.
  t.world().Advance(2.05);
  Push("Desk.OnPlayerDisconnect", "{}");
  EXPECT_EQ(bottom.readyTimerText->text(), "18");
  EXPECT_TRUE(top.chatMsgNode->gameObject()->activeSelf());
  t.world().Advance(1.5);
  EXPECT_FALSE(top.chatMsgNode->gameObject()->activeSelf());

  // The same phrase as before, so the seat's chat id does not change. The bubble must appear for
  // each message, not just for a different id.
  Push("Desk.OnChatMsgPreset", R"({"id":3,"uid":22})");
  EXPECT_TRUE(top.chatMsgNode->gameObject()->activeSelf());
  // A newcomer does not inherit the phrase sent to the seat before him.
  Push("Desk.OnPlayerLeave", "{}");
  Push("Desk.OnPlayerJoin", std::string(R"({"player":)") + kOpp + "}");
  EXPECT_FALSE(top.chatMsgNode->gameObject()->activeSelf());
}

// The ready panel over a desk table: its marks change at once and come back when the server
// refuses; a desk change redraws the table behind the fade and paces the day's adverts.
class ReadyPanel : public OnlineBoard {
 protected:
  // The hook captures this fixture, so the destructor below has to clear it before the list of
  // adverts is destroyed.
  ReadyPanel() {
    TableServices::ShowInterstitial = [this](const std::string& placement) {
      adverts.push_back(placement);
    };
  }
  ~ReadyPanel() override {
    TableServices::ShowInterstitial = nullptr;
    // The index is static and one test sets it to 2, so it is put back for the tests that follow.
    CurrentField::Index = 0;
  }
  OnlineGamePanel& Panel(GameBoard& b) { return *b.onlinePanel->GetComponent<OnlineGamePanel>(); }
  // The marks of both seats: ready and countdown, bottom first.
  static std::vector<bool> Marks(const GameBoard& b) {
    return {b.seatBottom.ready, b.seatBottom.countdown, b.seatTop.ready, b.seatTop.countdown};
  }

  std::vector<std::string> adverts;
};

TEST_F(ReadyPanel, ReadyMarksAtOnceRestoresOnARefusalAndUrgesAnUnreadyOpponent) {
  GameBoard& b = Open(Desk(1, true));
  OnlineGamePanel& panel = Panel(b);
  EXPECT_FALSE(panel.oppMatchingNode->activeSelf());
  EXPECT_TRUE(panel.changeReadyNode->activeSelf());
  EXPECT_TRUE(panel.changeDeskNode->activeSelf());

  struct Step {
    const char* what;
    const char* oppReady;  // pushed before the press; null: none
    bool accept;
    std::vector<bool> pressed, answered;  // the marks after the press and after the reply
  };
  // Rows build on each other, and the marks read bottom ready, bottom countdown, top ready, top
  // countdown. In the second row the press stops the local countdown, and the refusal has to bring
  // it back along with the unready mark. In the last two rows the opponent's countdown starts or
  // stops with the reply, not with the press.
  const Step steps[] = {
      {"refused ready", nullptr, false, {true, false, false, false}, {false, false, false, false}},
      {"refused ready while the opponent waits",
       R"({"ready":true})",
       false,
       {true, false, true, false},
       {false, true, true, false}},
      {"ready: the unready opponent's countdown starts",
       R"({"ready":false})",
       true,
       {true, false, false, false},
       {true, false, false, true}},
      {"not ready: the opponent's countdown stops",
       nullptr,
       true,
       {false, false, false, true},
       {false, false, false, false}},
  };
  for (const Step& s : steps) {
    if (s.oppReady) Push("Desk.OnPlayerChangeReady", s.oppReady);
    // Read before the press, because the click flips the mark immediately and the request must
    // carry the opposite of the old value.
    const bool wasReady = b.seatBottom.ready;
    panel.OnChangeReadyClick();
    EXPECT_EQ(Marks(b), s.pressed) << s.what;
    const auto call = server.Take();
    EXPECT_EQ(call.action, "Desk.ChangeReady") << s.what;
    EXPECT_EQ(call.params->ToString(), wasReady ? R"({"ready":false})" : R"({"ready":true})")
        << s.what;
    if (s.accept)
      FakeGameServer::Succeed(call);
    else
      FakeGameServer::Refuse(call);
    t.world().Step();
    EXPECT_EQ(Marks(b), s.answered) << s.what;
  }
}

TEST_F(ReadyPanel, ARankedDeskGetsReadyByItselfWithoutButtonsOrCountdowns) {
  // Open would show the table as Normal5, so the ranked table is shown by hand. It marks the local
  // player ready and sends the change without a press, and the mark stands although no reply has
  // been given.
  GameBoard::Show(GameInfo::OnlinePvp(OnlineGameMode::Rank),
                  std::make_shared<DeskInfo>(JObject::Parse(Desk(1, false))));
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  GameBoard& b = *GameBoard::Ins;
  OnlineGamePanel& panel = Panel(b);
  EXPECT_TRUE(panel.oppMatchingNode->activeSelf());
  EXPECT_FALSE(panel.changeReadyNode->activeSelf());
  EXPECT_FALSE(panel.changeDeskNode->activeSelf());
  EXPECT_EQ(Marks(b), (std::vector<bool>{true, false, false, false}));
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(server.calls[0].params->ToString(), R"({"ready":true})");

  // A ready opponent who joins later starts no countdown on either side.
  Push("Desk.OnPlayerJoin", std::string(R"({"player":)") + kOpp + "}");
  Push("Desk.OnPlayerChangeReady", R"({"ready":true})");
  EXPECT_FALSE(b.seatBottom.countdown);
  EXPECT_FALSE(b.seatTop.countdown);
}

TEST_F(ReadyPanel, DeskChangesRedrawBehindTheFadeAndShowTheAdvertOnTheSecondAndFifth) {
  GameBoard& b = Open(Desk(1, true));
  CurrentField::Index = 2;
  std::vector<int> advertAfter;
  for (int change = 1; change <= 6; ++change) {
    // The panel is fetched anew on each use, as every change redraws the table.
    Panel(b).OnChangeDeskClick();
    const auto call = server.Take();
    EXPECT_EQ(call.action, "Desk.ChangeDesk");
    EXPECT_EQ(call.params->ToString(), R"({"index":2})");
    const std::string other = R"({"id":)" + std::to_string(40 + change) +
                              R"(,"state":1,"mode":2,"watcher":0,"myPlayer":)" + kMe + "}";
    FakeGameServer::Succeed(call, other);
    t.world().Step();
    // The reply has arrived, but the old desk must stay until the fade has covered the screen. For
    // the first change the id becomes 41 only after the fade time.
    EXPECT_NE(b.deskInfo->id, 40 + change) << "redrawn before the screen is black";
    t.world().Advance(OnlineGamePanel::kChangeFade + 0.1);
    EXPECT_EQ(b.deskInfo->id, 40 + change);
    EXPECT_TRUE(b.matching);
    EXPECT_TRUE(Panel(b).oppMatchingNode->activeSelf());
    EXPECT_EQ(b.seatTop.player, nullptr);
    // The list is emptied after each change, so an advert found here belongs to the current one.
    // Over six changes that gives 2 and 5, while the day's count rises with every change to 6.
    for (const std::string& placement : adverts) {
      EXPECT_EQ(placement, "OnlineGameOver");
      advertAfter.push_back(change);
    }
    adverts.clear();
  }
  EXPECT_EQ(advertAfter, (std::vector<int>{2, 5}));
  EXPECT_EQ(Panel(b).ShowAdTimes(), 6);

  // The next day the count starts again.
  t.world().SetUnixTime(rt::Clock::UnixSeconds() + 86400);
  EXPECT_EQ(Panel(b).ShowAdTimes(), 0);
}

TEST_F(ReadyPanel, ARefusedDeskChangeKeepsTheTableAndTheCount) {
  GameBoard& b = Open(Desk(1, true));
  // The count is compared with its earlier value instead of 0, so the test does not depend on what
  // was counted before it.
  const int before = Panel(b).ShowAdTimes();
  Panel(b).OnChangeDeskClick();
  FakeGameServer::Refuse(server.Take());
  // Waits as long as a successful change would need, so a redraw wrongly started by the refusal
  // would show up in the checks.
  t.world().Advance(OnlineGamePanel::kChangeFade + 0.1);
  EXPECT_EQ(b.deskInfo->id, 5);
  EXPECT_EQ(b.seatTop.player->ID, 22);
  EXPECT_EQ(Panel(b).ShowAdTimes(), before);
}

}  // namespace
}  // namespace xq::testing
