// The result dialogs over the real table: the local dialog after a game without a server and
// the online dialog after a desk game, their delayed filling, count-ups, videos and requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/system_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "stall/guild_select_board.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_info.h"
#include "stall/stall_module.h"
#include "stall/stall_stake_dialog.h"
#include "stall/stall_tips_dialog.h"
#include "table/board/game_board.h"
#include "table/game/cchess.h"
#include "table/game/game_event_state.h"
#include "table/menu/main_board.h"
#include "table/online/game_over_item.h"
#include "table/online/game_over_links.h"
#include "table/online/game_over_player_item.h"
#include "table/online/local_game_over_dialog.h"
#include "table/online/online_game_over_dialog.h"
#include "table/online/online_select_board.h"
#include "table/online/panels/current_field.h"
#include "tests/table/fake_game_server.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

// Drives the real table to a finished game, lets fake time pass the result dialog's delay, then
// checks what the dialog shows and asks for. A local game is ended by setting the chess state and
// triggering its end event, a desk game by calling the routed server handlers with JSON. The
// effects land in plain vectors: table hooks, granted coins, sale and review asks, and the fake
// server's queued calls. The services, router and client modules are process-wide, so the fixtures
// install them before a game and detach them afterwards. Order matters: show, step, start, finish,
// then advance the clock.
class HookLog : public GameEventState {
 public:
  explicit HookLog(std::vector<std::string>* log) : log_(log) {}
  void win() override { log_->push_back("win"); }
  void lose() override { log_->push_back("lose"); }
  void draw() override { log_->push_back("draw"); }
  void over_ad() override { log_->push_back("over_ad"); }
  void over_restart() override { log_->push_back("over_restart"); }
  void over_close() override { log_->push_back("over_close"); }

 private:
  // Borrowed from the fixture. The board owns this hook object through eventState, but the log
  // stays with the test so that it can be read after the dialog has closed.
  std::vector<std::string>* log_;
};

// A video that is watched at once, and grants that record their amount and succeed.
struct FakeVideos {
  // The lambdas capture this, so the object has to stay where it was built. A copy would leave the
  // services writing to the first object's list.
  FakeVideos() {
    GameOverServices::VideoReady = [this] { return ready; };
    // Calls back inside the click itself, so no waiting for a video is needed before the grant can
    // be checked.
    GameOverServices::ShowVideo = [](std::function<void()> watched) { watched(); };
    GameOverServices::GrantAdCoins = [this](int amount, std::function<void(bool)> done) {
      granted.push_back(amount);
      // Reporting success is what lets the dialog go on to its second count-up, such as +5 to +10.
      if (done) done(true);
    };
  }
  // Clears the services because their lambdas would otherwise point to a destroyed object in the
  // next test.
  ~FakeVideos() {
    GameOverServices::VideoReady = nullptr;
    GameOverServices::ShowVideo = nullptr;
    GameOverServices::GrantAdCoins = nullptr;
  }
  // Read at the moment the dialog asks, so a test may change it after the fixture has been built.
  bool ready = true;
  std::vector<int> granted;
};

// Records what the online result dialog asks of the flash sale and the review request.
struct FakeAsks {
  // Keeps the handlers found at construction so that the destructor can put them back, where
  // FakeVideos just clears its own.
  FakeAsks()
      : sale(GameOverServices::FlashSaleOnShow),
        streak(GameOverServices::PraiseSetWinCount),
        review(GameOverServices::PraiseShow) {
    GameOverServices::FlashSaleOnShow = [this] { asked.push_back("sale"); };
    // The flag has two values, so a draw arrives as false and is logged as "streak ended", the
    // same as a loss.
    GameOverServices::PraiseSetWinCount = [this](bool won) {
      asked.push_back(won ? "streak won" : "streak ended");
    };
    GameOverServices::PraiseShow = [this] { asked.push_back("review"); };
  }
  ~FakeAsks() {
    GameOverServices::FlashSaleOnShow = sale;
    GameOverServices::PraiseSetWinCount = streak;
    GameOverServices::PraiseShow = review;
  }
  // Holds the asks in the order they came. Tests compare the whole vector, so an extra ask or a
  // changed order fails too.
  std::vector<std::string> asked;

 private:
  std::function<void()> sale;
  std::function<void(bool)> streak;
  std::function<void()> review;
};

std::string TextOf(const rt::Ref<rt::Text>& label) {
  return label ? label->text() : "<none>";
}

// Tests the whole parent chain: an active node under a hidden parent counts as not shown, and so
// does a null pointer.
bool Shown(const rt::Component* part) {
  return part && part->gameObject()->activeInHierarchy();
}
bool Shown(const rt::Ref<rt::GameObject>& node) {
  return node && node->activeInHierarchy();
}

class GameOverDialogs : public ::testing::Test {
 protected:
  GameOverDialogs() {
    TableServices::Router = &router;
    Client::Ins()->Config->SupportIAA = true;
  }
  // This body runs before the members are destroyed, so the static router pointer is cleared while
  // router still exists. The TV source is reset here for the test that sets one.
  ~GameOverDialogs() override {
    TableServices::Router = nullptr;
    TvMode::SetSource(nullptr);
  }

  // The table of a finished local game with the hooks recorded.
  GameBoard& FinishLocal(GameInfo info, int winSide, GameResult result) {
    // No moves are played; the result is written straight into the chess object. winSide is 0 for
    // red, 1 for black and -1 for a draw. The caller must still advance the clock before the
    // dialog is filled.
    GameBoard::Show(std::move(info));
    t.world().Step();
    GameBoard& b = *GameBoard::Ins;
    // The assignment destroys the board's previous hook object, so TableHooks, a plain pointer, is
    // set to the new one right after. It must happen before the end event for the hooks to be
    // recorded.
    b.eventState = std::make_unique<HookLog>(&hooks);
    CChess::TableHooks = b.eventState.get();
    t.chess().State = GameState::End;
    t.chess().WinSide = winSide;
    t.chess().Result = result;
    // Triggered last, because listeners run with the state, side and result as they stand at this
    // moment.
    CChess::EvtGameEnd.Trigger();
    return b;
  }
  LocalGameOverDialog* Local() { return InStack<LocalGameOverDialog>(); }
  OnlineGameOverDialog* Online() { return InStack<OnlineGameOverDialog>(); }
  // Searches the menu stack afresh on each call and gives null if the stack or the dialog isn't
  // found. Tests use that null to show that a dialog has closed.
  template <class T>
  T* InStack() {
    rt::GameObject* stack = t.world().Find("Canvas/GameArea/SafeArea/ModMenu");
    return stack ? stack->GetComponentInChildren<T>(false) : nullptr;
  }
  std::string Tips() { return t.world().Dump("TipCanvas"); }

  // A desk game (Normal5 unless given) of the local player (red) against "opp", finished by
  // the server.
  GameBoard& FinishDesk(const std::string& finish, OnlineGameMode mode = OnlineGameMode::Normal5) {
    // Red sits in myPlayer with score 400 and black in oppPlayer with 380. The mode is spliced in
    // as its number because the message carries no enum names.
    const std::string desk =
        R"({"id":5,"state":1,"mode":)" + std::to_string(static_cast<int>(mode)) +
        R"(,"watcher":0,)"
        R"("myPlayer":{"id":11,"name":"me","side":0,"ready":true,"online":true,"nScore":400},)"
        R"("oppPlayer":{"id":22,"name":"opp","side":1,"ready":true,"online":true,"nScore":380}})";
    GameBoard::Show(GameInfo::OnlinePvp(mode), std::make_shared<DeskInfo>(JObject::Parse(desk)));
    t.world().Step();
    GameBoard& b = *GameBoard::Ins;
    // Calls the registered handler directly, as if the server had pushed the message. The game has
    // to start before it can finish, and recordID 9 is the id that collecting and reviewing send
    // later.
    router.Get("Desk.OnStart")(Incoming("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":9})"));
    t.world().Step();
    // Returns without advancing the clock, so each test decides how far into the dialog's delay it
    // looks.
    router.Get("Game.OnFinish")(Incoming("Game.OnFinish", finish));
    return b;
  }

  // A stall game at a desk that `owner` owns, the local player (red, ready) against "opp",
  // given up by black; the result dialog is up.
  void FinishStallGame(int owner, bool oppReady) {
    auto stall = std::make_shared<StallDeskInfo>(JObject::Parse(
        R"({"index":1,"id":7,"stallId":3,"validTime":0,"coin":0,"owner":)" + std::to_string(owner) +
        R"(,"totalTime":600,"stepTime":60,"countDown":30,"stepAdd":0})"));
    const std::string desk =
        R"({"id":5,"state":1,"mode":7,"watcher":0,)"
        R"("myPlayer":{"id":11,"name":"me","side":0,"ready":true,"online":true},)"
        R"("oppPlayer":{"id":22,"name":"opp","side":1,"ready":)" +
        std::string(oppReady ? "true" : "false") + R"(,"online":true}})";
    GameBoard::Show(GameInfo::StallGame(stall), std::make_shared<DeskInfo>(JObject::Parse(desk)));
    t.world().Step();
    router.Get("Desk.OnStart")(Incoming("Desk.OnStart", R"({"coin":0,"side":0,"recordID":9})"));
    t.world().Step();
    router.Get("Game.OnFinish")(Incoming(
        "Game.OnFinish", R"({"result":4,"winner":0,"scoreChange":[0,0],"coinChange":[]})"));
    // The online dialog is still unfilled 0.9 s after the finish and filled by 1.0 s, so 1.1 s is
    // past its delay.
    t.world().Advance(1.1);
  }

  // Declared first, so the world is built before the fakes and destroyed after them.
  TableFixture t{{}, TableFixture::Where::MenuScene};
  FakeGameServer server;
  RPCRouter router;
  FakeVideos videos;
  FakeAsks asks;
  std::vector<std::string> hooks;
};

TEST_F(GameOverDialogs, ALostEngineGameWaitsThenCountsItsRewardAndTheVideoDoublesIt) {
  // The local player is red against the engine, so winSide 1 is a loss.
  FinishLocal(GameInfo::LocalAi(1, {}), 1, GameResult::Mate);
  // Answers the reward request before the dialog is filled, so the count-up has its target: change
  // is 5, and amount is the new total.
  FakeGameServer::Succeed(server.Take(), R"({"id":10,"amount":1005,"change":5})");
  t.world().Step();
  LocalGameOverDialog* d = Local();
  ASSERT_NE(d, nullptr);
  t.world().Advance(0.7);
  // At 0.7 s the dialog exists but is unfilled, and the lose hook hasn't fired either. By 0.85 s
  // both have happened, so the hook belongs to the filling and not to the end event.
  EXPECT_FALSE(Shown(d->content));
  EXPECT_TRUE(hooks.empty());
  t.world().Advance(0.15);
  ASSERT_TRUE(Shown(d->content));
  EXPECT_TRUE(Shown(d->localLoseNode.get()));
  EXPECT_FALSE(Shown(d->localWinNode.get()));
  EXPECT_EQ(TextOf(d->localLoseNode->descLabel), LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_1"));
  EXPECT_EQ(hooks, std::vector<std::string>{"lose"});
  EXPECT_TRUE(Shown(d->restartBtn));
  EXPECT_FALSE(Shown(d->nextBtn));
  t.world().Advance(0.25);
  // substr(1) drops the plus sign. After a quarter of a second the number must lie strictly
  // between 0 and 5, which shows that it counts up and doesn't jump.
  const int midway = std::stoi(TextOf(d->coinAddLabel).substr(1));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 5);
  t.world().Advance(0.3);
  EXPECT_EQ(TextOf(d->coinAddLabel), "+5");

  t.world().ClickRaw(d->adBtn->gameObject());
  t.world().Step();
  // The grant equals the reward already shown, so the label ends at 5 + 5 = 10 after its second
  // count. The disabled button keeps the reward from being doubled again.
  EXPECT_EQ(videos.granted, std::vector<int>{5});
  EXPECT_EQ(hooks.back(), "over_ad");
  EXPECT_FALSE(d->adBtn->interactable());
  // The button's own label is darkened along with it. Colour channels run from 0 to 1, hence the
  // factor 255 and the half-step tolerance.
  auto* label = d->adBtn->gameObject()->GetComponentInChildren<rt::Text>(true);
  EXPECT_NEAR(label->color().r * 255, 50, 0.5);
  t.world().Advance(0.6);
  EXPECT_EQ(TextOf(d->coinAddLabel), "+10");
}

TEST_F(GameOverDialogs, WithoutAVideoTheOfferOnlyTips) {
  videos.ready = false;
  FinishLocal(GameInfo::LocalPvp(), 0, GameResult::Mate);
  t.world().Advance(1.0);
  LocalGameOverDialog* d = Local();
  ASSERT_NE(d, nullptr);
  t.world().ClickRaw(d->adBtn->gameObject());
  t.world().Step();
  // The fake would grant at once if a video were started, so an empty list shows that the click
  // stopped at the tip.
  EXPECT_TRUE(videos.granted.empty());
  EXPECT_NE(Tips().find(LocalizedUtil::t("No_Video_See")), std::string::npos);
}

TEST_F(GameOverDialogs, EachResultShowsOnlyItsNodeAndItsReason) {
  // A two-player game names the winning colour, while an engine game is told as the local player's
  // win or loss. For a timeout or a resignation the reason names the loser, so red's win carries
  // the name of side 1.
  struct Case {
    const char* name;
    GameInfo info;
    int winSide;
    GameResult result;
    const char* shown;
    std::string reason;
  } cases[] = {
      {"black wins two-player", GameInfo::LocalPvp(), 1, GameResult::Mate, "blackWinNode",
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_1")},
      {"red wins on time", GameInfo::LocalPvp(), 0, GameResult::Timeout, "redWinNode",
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_2", GameOverItem::GetSideName(1))},
      {"engine game won", GameInfo::LocalAi(1, {}), 0, GameResult::GiveUp, "localWinNode",
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_4", GameOverItem::GetSideName(1))},
      {"draw", GameInfo::LocalPvp(), -1, GameResult::Draw, "drawNode",
       LocalizedUtil::t("GAME_OVER_ITEM_ON_ENABLE_5")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FinishLocal(k.info, k.winSide, k.result);
    // Some modes ask the server for a reward and others don't, so the queue is checked before
    // taking from it. A refused reward must not keep the dialog from being filled.
    if (!server.calls.empty()) FakeGameServer::Refuse(server.Take());
    t.world().Advance(1.0);
    LocalGameOverDialog* d = Local();
    ASSERT_NE(d, nullptr);
    // Goes through all five nodes, so a second node left visible fails as well as a missing one.
    // The name is turned into a string because comparing two char pointers would compare
    // addresses.
    for (const auto& [name, node] : {std::pair{"localWinNode", d->localWinNode},
                                     {"localLoseNode", d->localLoseNode},
                                     {"redWinNode", d->redWinNode},
                                     {"blackWinNode", d->blackWinNode},
                                     {"drawNode", d->drawNode}}) {
      EXPECT_EQ(Shown(node.get()), std::string(name) == k.shown) << name;
      if (std::string(name) == k.shown) {
        EXPECT_EQ(TextOf(node->descLabel), k.reason);
      }
    }
  }
}

TEST_F(GameOverDialogs, TvModeHidesTheVideoLabelAndTheCloseGoesBackToTheTable) {
  // Must be set before the dialog is filled, since the label's visibility is checked right after
  // that.
  TvMode::SetSource([] { return true; });
  FinishLocal(GameInfo::LocalPvp(), 0, GameResult::Mate);
  t.world().Advance(1.0);
  LocalGameOverDialog* d = Local();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(Shown(d->watchAddCoinLabel.get()));
  EXPECT_TRUE(Shown(d->adBtn.get()));
  // Closing removes the dialog but not the board: over_close is logged and the table stays open
  // beneath.
  d->OnCloseClick();
  t.world().Step();
  EXPECT_EQ(Local(), nullptr);
  EXPECT_EQ(hooks.back(), "over_close");
  EXPECT_TRUE(GameBoard::isOpen);
}

TEST_F(GameOverDialogs, ADialogClosedBeforeItsDelayIsNeverFilled) {
  FinishLocal(GameInfo::LocalPvp(), 0, GameResult::Mate);
  t.world().Step();
  LocalGameOverDialog* d = Local();
  ASSERT_NE(d, nullptr);
  // The reference is tested again after the wait, to prove that the dialog object survived in the
  // pool and could still have been filled by a late timer.
  rt::Ref<LocalGameOverDialog> kept = d;
  ZUI::ModMenu::Ins->BackTo(GameBoard::Group, false);  // pooled, not destroyed
  t.world().Advance(1.5);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(Shown(kept->content));
  // The hooks fire when a dialog is filled, so an empty log shows that the delayed filling was
  // dropped on closing.
  EXPECT_TRUE(hooks.empty());
}

TEST_F(GameOverDialogs, ACoinGameCountsBothCellsAndTheCoinLineAfterItsDelay) {
  // Index 0 is the local red player. A coin row holds the new total, the old total and the change:
  // 700 = 1000 - 300.
  FinishDesk(
      R"({"result":1,"winner":1,"scoreChange":[-10,10],"coinChange":[[700,1000,-300],[1300,1000,300]]})");
  t.world().Advance(0.9);
  OnlineGameOverDialog* d = Online();
  // Either state is right during the delay: no dialog yet, or one whose content is still hidden.
  EXPECT_TRUE(d == nullptr || !Shown(d->content));
  t.world().Advance(0.2);
  d = Online();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Shown(d->content));
  EXPECT_TRUE(Shown(d->loseObj));
  EXPECT_FALSE(Shown(d->winObj));
  // The sign is there from the start of the count; 0.6 s later the number has reached -300.
  EXPECT_EQ(TextOf(d->coinAddLabel).front(), '-');
  t.world().Advance(0.6);
  EXPECT_EQ(TextOf(d->coinAddLabel), "-300");
  EXPECT_EQ(TextOf(d->leftPlayer->scoreDetaLabel), "-10");
  EXPECT_EQ(TextOf(d->rightPlayer->scoreDetaLabel), "+10");
  EXPECT_EQ(TextOf(d->leftPlayer->nickname), "me");
  EXPECT_EQ(TextOf(d->rightPlayer->totalScoreLabel), "380");
  const rt::Color loss = d->leftPlayer->scoreDetaLabel->color(),
                  gain = d->rightPlayer->scoreDetaLabel->color();
  // Loss and gain have different colours, checked by one telling channel each: red 198 for the
  // loss, green 107 for the gain.
  EXPECT_NEAR(loss.r * 255, 198, 0.5);
  EXPECT_NEAR(gain.g * 255, 107, 0.5);
  // A loss has nothing to double.
  EXPECT_FALSE(Shown(d->watchAddCoinLabel.get()));
  // Called directly because the offer is hidden. The handler has to refuse by itself and not rely
  // on the hidden button.
  d->OnAdClick();
  EXPECT_TRUE(videos.granted.empty());
}

TEST_F(GameOverDialogs, ADrawShowsTheDrawAndTheLoseNodesAndAShortScoreListCountsZero) {
  // There is no winner, the score list is empty and just one coin row is given. A missing score
  // must read as 0 instead of being indexed, and zero is written with a plus sign.
  FinishDesk(R"({"result":2,"scoreChange":[],"coinChange":[[1000,1000,0]]})");
  t.world().Advance(1.0);
  OnlineGameOverDialog* d = Online();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Shown(d->drawObj));
  EXPECT_TRUE(Shown(d->loseObj));
  EXPECT_EQ(d->MyScoreChange(), 0);
  t.world().Advance(0.7);
  EXPECT_EQ(TextOf(d->leftPlayer->scoreDetaLabel), "+0");
  EXPECT_FALSE(Shown(d->adObj));
}

TEST_F(GameOverDialogs, AWinDoublesItsCoinsOnceByVideo) {
  FinishDesk(
      R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[1300,1000,300],[700,1000,-300]]})");
  t.world().Advance(1.0);
  OnlineGameOverDialog* d = Online();
  ASSERT_NE(d, nullptr);
  t.world().Advance(0.6);
  EXPECT_EQ(TextOf(d->coinAddLabel), "+300");
  // The dialog is asked for the label, and the clickable button is the label's parent node.
  rt::Button* doubling =
      d->watchAddCoinLabel->transform()->parent()->gameObject()->GetComponent<rt::Button>();
  ASSERT_TRUE(Shown(doubling));
  t.world().ClickRaw(doubling->gameObject());
  t.world().Step();
  // Exactly one grant of the 300 won, so the line ends at 300 + 300 = 600. The button then stops
  // taking clicks.
  EXPECT_EQ(videos.granted, std::vector<int>{300});
  EXPECT_FALSE(doubling->interactable());
  t.world().Advance(0.6);
  EXPECT_EQ(TextOf(d->coinAddLabel), "+600");
}

TEST_F(GameOverDialogs, ThePoorResultOfferSendsTheScoreChangeAndHidesOnSuccess) {
  // Both cases lose 300 coins and differ in score alone, so the score change is what decides the
  // offer: -30 brings it up, -5 doesn't.
  struct Case {
    const char* name;
    std::string finish;
    bool offered;
  } cases[] = {
      {"lost 30",
       R"({"result":1,"winner":1,"scoreChange":[-30,30],"coinChange":[[700,1000,-300],[1300,1000,300]]})",
       true},
      {"lost 5",
       R"({"result":1,"winner":1,"scoreChange":[-5,5],"coinChange":[[700,1000,-300],[1300,1000,300]]})",
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FinishDesk(k.finish);
    t.world().Advance(1.1);
    OnlineGameOverDialog* d = Online();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Shown(d->adObj), k.offered);
    if (!k.offered) continue;
    d->OnAdAddScoreClick();
    EXPECT_TRUE(d->IsAdSouse);
    ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.AddScoreByAd"});
    const auto call = server.Take();
    // The score goes out as the signed change, -30, and not as the amount to be given back.
    EXPECT_EQ(call.params->ToString(), R"({"score":-30,"mode":2})");
    // A refusal keeps the offer.
    FakeGameServer::Refuse(call);
    EXPECT_TRUE(Shown(d->adObj));
    d->OnAdAddScoreClick();
    // The click after the refusal sends a new request, and it is the server's success, not the
    // click, that hides the offer.
    FakeGameServer::Succeed(server.Take(), R"({"nScore":400,"rScore":0,"times":1})");
    EXPECT_FALSE(Shown(d->adObj));
  }
}

TEST_F(GameOverDialogs, CloseAndPlayAgainOnACoinDeskTellTheServerTheReadyState) {
  FinishDesk(
      R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[1300,1000,300],[700,1000,-300]]})");
  t.world().Advance(1.1);
  ASSERT_NE(Online(), nullptr);
  // On a coin desk, closing keeps the player seated: it sends ready false and brings back the
  // online panel. The static ins has to be cleared along with the dialog.
  Online()->OnCloseClick();
  t.world().Step();
  EXPECT_EQ(Online(), nullptr);
  EXPECT_EQ(OnlineGameOverDialog::ins, nullptr);
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(server.Take().params->ToString(), R"({"ready":false})");
  EXPECT_TRUE(GameBoard::Ins->onlinePanel->activeSelf());

  FinishDesk(
      R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[1300,1000,300],[700,1000,-300]]})");
  t.world().Advance(1.1);
  ASSERT_NE(Online(), nullptr);
  // Play again sends the same request with true. The bottom seat is already ready although the
  // request was taken and not answered, so the table doesn't wait for the server.
  Online()->OnRestartClick();
  t.world().Step();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(server.Take().params->ToString(), R"({"ready":true})");
  EXPECT_TRUE(GameBoard::Ins->BottomSeat()->Ready());
}

TEST_F(GameOverDialogs, AWonGameAsksForTheFlashSaleAndEveryResultTellsTheReviewStreak) {
  struct Case {
    const char* name;
    std::string finish;
    std::vector<std::string> asked;
  } cases[] = {
      {"won",
       R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[1300,1000,300],[700,1000,-300]]})",
       {"streak won", "sale"}},
      {"lost",
       R"({"result":4,"winner":1,"scoreChange":[-10,10],"coinChange":[[700,1000,-300],[1300,1000,300]]})",
       {"streak ended"}},
      {"drawn",
       R"({"result":2,"scoreChange":[0,0],"coinChange":[[1000,1000,0],[1000,1000,0]]})",
       {"streak ended"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The fake lives for the whole test, so the asks of the case before must be removed.
    asks.asked.clear();
    FinishDesk(k.finish);
    t.world().Advance(0.2);
    // Nothing may be asked during the delay; the second advance brings the total to 1.1 s. A win
    // reports the streak first and then asks for the sale.
    EXPECT_TRUE(asks.asked.empty()) << "asked before the dialog was filled";
    t.world().Advance(0.9);
    ASSERT_NE(Online(), nullptr);
    EXPECT_EQ(asks.asked, k.asked);
  }
}

// Stands in for the screens a ranked desk is left for; the fixture's first group stays below.
class RankedDeskExits : public GameOverDialogs {
 protected:
  // The cost of 500 is the limit that the play-again test checks from both sides. The client
  // borrows a pointer to this member, so the destructor has to clear it.
  RankedDeskExits() {
    tuning.RankModeCost = 500;
    Client::Ins()->System = &tuning;
  }
  // Runs before tuning is destroyed and before the base class cleans up. The groups are static
  // shared pointers, so they are released here to keep them out of later tests.
  ~RankedDeskExits() override {
    Client::Ins()->System = nullptr;
    TableServices::Coins = nullptr;
    MainBoard::Group.reset();
    OnlineSelectBoard::Group.reset();
  }
  // Puts a bare page on the menu stack and returns its group; the step lets it open before a table
  // is shown above it.
  ZUI::UIGroupPtr OpenStandIn() {
    ZUI::UIGroupPtr group = ZUI::ModMenu::Ins->Cover({"UI/AlphaBG"}, false);
    t.world().Step();
    return group;
  }
  void FinishRankedWin() {
    FinishDesk(R"({"result":4,"winner":0,"scoreChange":[12,-12],"coinChange":[]})",
               OnlineGameMode::Rank);
    t.world().Advance(1.1);
    ASSERT_NE(Online(), nullptr);
    // Filling the dialog has already logged the streak and the sale. Dropping them leaves just
    // what the exit under test asks for.
    asks.asked.clear();
    server.calls.clear();  // the ranked table's own ready on opening
  }
  SystemModule tuning;
};

TEST_F(RankedDeskExits, CloseLeavesTheDeskForTheLobbyElseTheMainMenuAndAsksForAReview) {
  for (const bool lobbyOpen : {true, false}) {
    SCOPED_TRACE(lobbyOpen ? "lobby open" : "main menu only");
    MainBoard::Group = OpenStandIn();
    // Opened after the main menu so that it lies above it. With no lobby group the exit has to
    // fall back to the main menu.
    OnlineSelectBoard::Group = lobbyOpen ? OpenStandIn() : nullptr;
    const ZUI::UIGroupPtr expected = lobbyOpen ? OnlineSelectBoard::Group : MainBoard::Group;
    FinishRankedWin();
    Online()->OnCloseClick();
    t.world().Step();
    EXPECT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
    server.calls.clear();
    // The leave request is never answered here, yet the table is gone, so closing doesn't wait for
    // the reply.
    EXPECT_EQ(GameBoard::Ins, nullptr);
    EXPECT_EQ(OnlineGameOverDialog::ins, nullptr);
    EXPECT_EQ(ZUI::ModMenu::Ins->TopGroup(), expected);
    EXPECT_EQ(asks.asked, std::vector<std::string>{"review"});
    ZUI::ModMenu::Ins->BackTo(ZUI::ModMenu::Ins->Pages().front()->Groups().front(), true);
    t.world().Step();
  }
}

TEST_F(RankedDeskExits, PlayAgainChangesDeskWithTheCostElseCloses) {
  OnlineSelectBoard::Group = OpenStandIn();
  const ZUI::UIGroupPtr lobby = OnlineSelectBoard::Group;
  CurrentField::Index = 0;
  // Exactly the cost: 500 coins are enough for another ranked game, so the limit is inclusive.
  TableServices::Coins = [] { return int64_t{500}; };
  FinishRankedWin();
  Online()->OnRestartClick();
  t.world().Step();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeDesk"});
  EXPECT_EQ(server.Take().params->ToString(), R"({"index":0})");
  // While the change of desk is pending the table stays and the dialog alone closes. No review is
  // asked for, as the player isn't leaving.
  EXPECT_NE(GameBoard::Ins, nullptr);
  EXPECT_EQ(Online(), nullptr);
  EXPECT_TRUE(asks.asked.empty());

  // One coin short of the cost. Play again now behaves like close: it leaves the desk, returns to
  // the lobby and asks for a review.
  TableServices::Coins = [] { return int64_t{499}; };
  FinishRankedWin();
  Online()->OnRestartClick();
  t.world().Step();
  EXPECT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
  EXPECT_EQ(GameBoard::Ins, nullptr);
  EXPECT_EQ(ZUI::ModMenu::Ins->TopGroup(), lobby);
  EXPECT_EQ(asks.asked, std::vector<std::string>{"review"});
}

TEST_F(GameOverDialogs, ReviewReplaysTheRecordAndCollectIsSentOnce) {
  FinishDesk(
      R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[1300,1000,300],[700,1000,-300]]})");
  t.world().Advance(1.1);
  OnlineGameOverDialog* d = Online();
  ASSERT_NE(d, nullptr);
  d->OnCollectClick();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Record.Collect"});
  // The id is the recordID from the start message, not part of the finish message.
  EXPECT_EQ(server.calls.front().params->ToString(), R"({"id":9})");
  FakeGameServer::Succeed(server.Take());
  t.world().Step();
  EXPECT_EQ(TextOf(d->collectLabel), LocalizedUtil::t("Collected"));
  // The second click is answered locally with a tip, so nothing new reaches the server.
  d->OnCollectClick();
  t.world().Step();
  EXPECT_TRUE(server.calls.empty());
  EXPECT_NE(Tips().find(LocalizedUtil::t("GameRecord_Collected")), std::string::npos);

  // Kept to prove that the replay reuses this very board instead of opening another.
  GameBoard* const table = GameBoard::Ins;
  d->OnReviewClick();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Record.ViewRecord"});
  EXPECT_EQ(server.calls.front().params->ToString(), R"({"id":9,"full":true})");
  const int move = Mv("h2", "e2");
  // The second entry isn't a number on purpose: it is kept as 0, so the list becomes {move, 0} and
  // keeps its length.
  FakeGameServer::Succeed(server.Take(), R"({"moveList":[)" + std::to_string(move) +
                                             R"(,"x"],"collect":true,"result":4,"winner":0,)"
                                             R"("players":[{"id":22,"name":"opp"}]})");
  t.world().Step();
  // The desk is left after the record has arrived; until then ViewRecord was the single request.
  EXPECT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
  // The game's own table turned into the replay: the dialog closed, the desk's routes went
  // and the replay's nodes replaced the desk's.
  ASSERT_EQ(GameBoard::Ins, table);
  EXPECT_EQ(Online(), nullptr);
  // With the desk's handlers gone, a late message from that desk can't change the board during the
  // replay.
  EXPECT_FALSE(router.Get("Desk.OnPlayerJoin"));
  EXPECT_FALSE(router.Get("Game.OnAddMove"));
  EXPECT_EQ(table->deskInfo, nullptr);
  EXPECT_TRUE(table->recordControls->activeSelf());
  EXPECT_FALSE(table->menuBox->activeSelf());
  const rt::RectTransform* chat = table->gameObject()->transform().Find("chatBtn");
  ASSERT_NE(chat, nullptr);
  EXPECT_FALSE(chat->gameObject()->activeSelf());
  const auto& info = GameBoard::Ins->gameInfo;
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Mode, GameMode::ViewRecord);
  ASSERT_TRUE(info->Record && info->Record->MoveList);
  EXPECT_EQ(*info->Record->MoveList, (std::vector<int>{move, 0}));
  EXPECT_EQ(info->Record->RecordID, 9);
  EXPECT_EQ(info->Collect, std::optional<bool>(true));
}

TEST_F(GameOverDialogs, ClosingWithCoinsAboveTheFieldOffersTheHighestFieldTheyReach) {
  SystemModule tuning;
  // With 30000 coins, field 0 is exceeded (maximum 20000), field 1 fits (10000 to 100000) and
  // field 2 is out of reach (minimum 50000). The offer must therefore be index 1.
  tuning.ModeEnterCostMin = {0, 10000, 50000};
  tuning.ModeEnterCostMax = {20000, 100000, -1};
  Client::Ins()->System = &tuning;
  TableServices::Coins = [] { return int64_t{30000}; };
  // Declared after tuning, so it is destroyed first and the client's pointer is cleared while
  // tuning still exists. It also runs when a failed ASSERT returns early.
  struct Restore {
    ~Restore() {
      Client::Ins()->System = nullptr;
      TableServices::Coins = nullptr;
      CurrentField::Index = 0;
    }
  } restore;
  for (const char* answer : {"BtnConfirm", "BtnCancel"}) {
    SCOPED_TRACE(answer);
    // The pass before left the index at 1, which would already be the offered field.
    CurrentField::Index = 0;
    FinishDesk(
        R"({"result":4,"winner":0,"scoreChange":[10,-10],"coinChange":[[30000,29700,300],[700,1000,-300]]})");
    t.world().Advance(1.1);
    ASSERT_NE(Online(), nullptr);
    Online()->OnCloseClick();
    t.world().Step();
    // The index moves when the offer is made, before it is answered, while the server hears
    // nothing until a button is pressed.
    EXPECT_EQ(CurrentField::Index, 1);
    EXPECT_TRUE(server.calls.empty());
    rt::GameObject* stack = t.world().Find("Canvas/GameArea/SafeArea/ModMenu");
    ASSERT_NE(t.world()
                  .Dump("Canvas/GameArea/SafeArea/ModMenu")
                  .find(LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_CHECKCOININAREA")),
              std::string::npos);
    t.world().ClickRaw(stack->transform().FindDeep(answer)->gameObject());
    t.world().Step();
    if (std::string(answer) == "BtnConfirm") {
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeDeskCoin"});
      EXPECT_EQ(server.calls.front().params->ToString(), R"({"index":1})");
      // The two requests are chained: the desk change is sent after the coin field change has
      // succeeded, and both carry index 1.
      FakeGameServer::Succeed(server.Take());
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeDesk"});
      EXPECT_EQ(server.Take().params->ToString(), R"({"index":1})");
    } else {
      // The table's back action: the desk is left.
      EXPECT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
      server.calls.clear();
    }
  }
}

TEST_F(GameOverDialogs, AWonLevelOffersTheNextOneUnlessItCameFromAShare) {
  for (const bool fromShare : {false, true}) {
    SCOPED_TRACE(fromShare);
    auto level = std::make_shared<CChessRecord>();
    // An empty record is enough, since the result is set by hand and no move is played.
    FinishLocal(GameInfo::LocalEndGame(level, fromShare), 0, GameResult::Mate);
    if (!server.calls.empty()) FakeGameServer::Refuse(server.Take());
    t.world().Advance(1.0);
    LocalGameOverDialog* d = Local();
    ASSERT_NE(d, nullptr);
    // The two button sets exclude each other: a normal level shows next, a shared one shows
    // restart and back. The board's own next-level node follows the same rule.
    EXPECT_EQ(Shown(d->nextBtn), !fromShare);
    EXPECT_EQ(Shown(d->restartBtn), fromShare);
    EXPECT_EQ(Shown(d->backBtn), fromShare);
    EXPECT_EQ(Shown(GameBoard::Ins->nextLevel), !fromShare);
    EXPECT_EQ(TextOf(d->watchAddCoinLabel),
              LocalizedUtil::t("LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW_1"));
    // A level's video grants the configured bonus, not the level's reward.
    d->OnAdClick();
    EXPECT_EQ(videos.granted.back(), Client::Ins()->Config->AdRewardCoin);
    // Leaves through the dialog's back action so that the next pass starts without this one's
    // dialog.
    d->OnBackClick();
    t.world().Step();
  }
}

TEST_F(GameOverDialogs, AStallOwnerPlaysAgainWithHisSettingAndAPlayerWaitsForAReadyOwner) {
  for (const int owner : {0, 99}) {
    SCOPED_TRACE(owner);
    // The other seat isn't ready, which holds back a player at a foreign desk but not the owner.
    FinishStallGame(owner, false);
    ASSERT_NE(Online(), nullptr);
    Online()->OnRestartClick();
    t.world().Step();
    if (owner == 0) {
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"StallDesk.ChangeSetting"});
      // The limits are the desk's own, taken from its stall data. The owner's ready state follows
      // after this request succeeds, so the answer has to be given before the queue is checked
      // again.
      EXPECT_EQ(server.calls.front().params->ToString(),
                R"({"id":7,"totalTime":600,"stepTime":60,"countDown":30})");
      FakeGameServer::Succeed(server.Take());
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
      EXPECT_EQ(server.Take().params->ToString(), R"({"ready":true})");
    } else {
      // A player who isn't the owner gets the tips dialog and sends no ready request. Going back
      // to the board's group closes that dialog.
      EXPECT_TRUE(server.calls.empty());
      EXPECT_NE(StallTipsDialog::Ins, nullptr);
      ZUI::ModMenu::Ins->BackTo(GameBoard::Group, true);
    }
  }
}

// At a stall desk the review gets unready (whose success leaves the stall desk) instead of
// leaving a coin desk.
TEST_F(GameOverDialogs, AStallGamesReviewGetsUnreadyInsteadOfLeavingTheDesk) {
  FinishStallGame(0, true);
  ASSERT_NE(Online(), nullptr);
  Online()->OnReviewClick();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Record.ViewRecord"});
  // An empty move list is still a valid record, and the board turns into a replay all the same.
  FakeGameServer::Succeed(server.Take(), R"({"moveList":[],"result":4,"winner":0})");
  t.world().Step();
  ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.ChangeReady"});
  EXPECT_EQ(server.calls.front().params->ToString(), R"({"ready":false})");
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_EQ(GameBoard::Ins->gameInfo->Mode, GameMode::ViewRecord);
}

TEST_F(GameOverDialogs, ClosingAStallGameOpensTheStakeOrTheTipsButNeitherForABlackListedMember) {
  PlayerModule player;
  // The same id as the stall member and the red seat below, so the black flag is found for the
  // local player.
  player.ID = 11;
  StallModule stalls;
  Client::Ins()->Player = &player;
  Client::Ins()->Stall = &stalls;
  // Clears the client's borrowed pointers before the two local modules are destroyed, also after a
  // failed ASSERT.
  struct Restore {
    ~Restore() {
      Client::Ins()->Player = nullptr;
      Client::Ins()->Stall = nullptr;
    }
  } restore;
  struct Case {
    const char* what;
    bool blacked, showStake;
  } cases[] = {
      {"black-listed", true, true}, {"owner changed", false, true}, {"plain", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened under the table, so that there is a group to return to when the pass ends.
    GuildSelectBoard::Show();
    t.world().Step();
    stalls.NowStall = std::make_shared<StallInfo>(JObject::Parse(
        R"({"id":3,"owner":1,"ownerName":"A","title":"T","notice":"N","createTime":0})"));
    stalls.NowStall->Members.push_back(std::make_shared<StallMemberInfo>(
        JObject::Parse(R"({"id":11,"duty":1,"lastTime":0,"black":)" +
                       std::string(c.blacked ? "true" : "false") + "}")));
    auto stall = std::make_shared<StallDeskInfo>(
        JObject::Parse(R"({"index":1,"id":7,"stallId":3,"validTime":0,"coin":0,"owner":22,)"
                       R"("totalTime":600,"stepTime":60,"countDown":30,"stepAdd":0})"));
    // One desk object is shared by the stall's list and the board, so both see the same seats.
    stall->DeskInfo = std::make_shared<DeskInfo>(JObject::Parse(
        R"({"id":5,"state":1,"mode":7,"watcher":0,)"
        R"("myPlayer":{"id":11,"name":"me","side":0,"ready":true,"online":true},)"
        R"("oppPlayer":{"id":22,"name":"opp","side":1,"ready":true,"online":true}})"));
    stalls.NowStall->Desks.push_back(stall);
    GameBoard::Show(GameInfo::StallGame(stall), stall->DeskInfo);
    t.world().Step();
    router.Get("Desk.OnStart")(Incoming("Desk.OnStart", R"({"coin":0,"side":0,"recordID":9})"));
    t.world().Step();
    router.Get("Game.OnFinish")(Incoming(
        "Game.OnFinish", R"({"result":4,"winner":0,"scoreChange":[0,0],"coinChange":[]})"));
    t.world().Advance(1.1);
    ASSERT_NE(Online(), nullptr);
    // Set by hand on the filled dialog, in place of the owner change that the case describes.
    Online()->ShowStallStake = c.showStake;
    Online()->OnCloseClick();
    t.world().Step();
    EXPECT_EQ(StallStakeDialog::Ins != nullptr, c.showStake && !c.blacked);
    EXPECT_EQ(StallTipsDialog::Ins != nullptr, !c.showStake && !c.blacked);
    // The black-listed member leaves the stall desk first; the alert follows the leave.
    const std::string alert = LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_ONCLOSECLICK");
    const auto alerted = [&] {
      return t.world().Dump("Canvas/GameArea/SafeArea/ModMenu").find(alert) != std::string::npos;
    };
    // Checked before the leave is answered: even for the black-listed member the alert has to wait
    // for the server's success.
    EXPECT_FALSE(alerted());
    if (c.blacked) {
      ASSERT_EQ(server.Actions(), std::vector<std::string>{"Desk.Leave"});
      FakeGameServer::Succeed(server.Take());
      t.world().Step();
      EXPECT_TRUE(alerted());
    } else {
      EXPECT_TRUE(server.calls.empty());
    }
    // Drops the table and its dialogs first, then the stall board itself, so the next pass can
    // show a fresh one.
    ZUI::ModMenu::Ins->BackTo(GuildSelectBoard::Group, true);
    ZUI::ModMenu::Ins->Back(true);
    t.world().Step();
  }
}

}  // namespace
}  // namespace xq::testing
