/*
 * Drives the table screen as a player would, through its buttons, keys and the remote control, and
 * checks what the board, dialogs, tips and services show afterwards. A fixture opens the menu
 * scene and replaces the table's static service hooks with recorders; single tests install further
 * hooks and the fixture's destructor clears them. A test usually shows a table for some game mode,
 * steps the world one frame, acts, and then advances time past fades and animations before it
 * checks. Tables replace one another within a test, so pointers to the board or its nodes hold
 * only until the next Show.
 */
#include "table/board/game_board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_resp.h"
#include "framework/focus/focus_manager.h"
#include "framework/json/jobject.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/text.h"
#include "table/board/local_game_launcher.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"
#include "table/game/game_event_state.h"
#include "table/game/table_focus.h"
#include "table/game/table_services.h"
#include "table/game/temp_piece_item.h"
#include "tests/table/table_screen_fixture.h"
#include "watch/endgame/daily_end_game_over_dialog.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_level.h"
#include "watch/endgame/end_game_model.h"
#include "watch/endgame/end_game_rank_dialog.h"

namespace xq::testing {
namespace {

// The table on the menu scene, with the services it calls recorded.
class GameBoardTest : public ::testing::Test {
 protected:
  // The services are static function slots, so these lambdas stay reachable from the table for as
  // long as they are installed. They write to the fixture's counters through this.
  GameBoardTest() {
    TableServices::ShowInterstitial = [this](const std::string& placement) {
      adverts.push_back(placement);
    };
    TableServices::TipCardCount = [this] { return cards; };
    TableServices::ShowBanner = [this] { ++banners; };
    // The card is deducted before the callback runs, and the answer comes within the same call.
    // The table therefore reads the lowered count as soon as it carries on.
    TableServices::UseTipCard = [this](std::function<void(bool)> done) {
      ++used;
      --cards;
      done(true);
    };
  }
  // Clears the slots set by the constructor and those set by single tests, whose lambdas refer to
  // locals that are already gone. It has to happen in this body: adverts is destroyed before t, so
  // a recorder still installed could write to a dead vector while the table is torn down.
  ~GameBoardTest() override {
    TableServices::ShowInterstitial = nullptr;
    TableServices::ShowBanner = nullptr;
    TableServices::TipCardCount = nullptr;
    TableServices::UseTipCard = nullptr;
    TableServices::Request = nullptr;
    TableServices::NextLevel = nullptr;
    TableServices::ShowChapter = nullptr;
    TableServices::OfferOf = nullptr;
    TableServices::Coins = nullptr;
    TableServices::ShowMall = nullptr;
    TableServices::IsVip = nullptr;
    TableServices::DailyDay = nullptr;
    TableServices::StartDailyGame = nullptr;
    TableServices::BuyDailyTimes = nullptr;
    TableServices::Track = nullptr;
    TvMode::SetSource(nullptr);
  }

  rt::GameObject* Table() const { return GameBoard::Ins ? GameBoard::Ins->gameObject() : nullptr; }
  // Every missing link yields an empty string, so a table without the badge fails the comparison
  // instead of crashing the test.
  std::string HintBadge() const {
    rt::GameObject* table = Table();
    rt::RectTransform* count =
        table ? table->transform().Find("btnGroup/hitBtn/hintRedPoint/Count") : nullptr;
    auto* text = count ? count->gameObject()->GetComponent<rt::Text>() : nullptr;
    return text ? text->text() : "";
  }
  std::string Dialog() { return t.world().Dump("Canvas/GameArea/SafeArea/ModMenu"); }
  // The stack's groups share a name, so the dialog's button is pressed where it is found.
  void ClickDialog(const char* button) {
    rt::RectTransform* found =
        t.world().Find("Canvas/GameArea/SafeArea/ModMenu")->transform().FindDeep(button);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(found, nullptr) << button;
    t.world().ClickRaw(found->gameObject());
    t.world().Step();
  }

  // A TV build whose remote control navigates.
  static void TurnOnTheRemote() {
    // Both switches are needed: the TV source makes the build count as one for a TV, and the focus
    // manager has to be enabled to navigate. The destructor resets only the source, so tests that
    // use the remote switch the manager off themselves.
    TvMode::SetSource([] { return true; });
    ZPlugin::Focus::FocusManager::Ins()->SetEnable(true);
  }
  static std::string Focused() {
    const auto* manager = ZPlugin::Focus::FocusManager::Current();
    const auto* item = manager ? manager->CurrentFocusItem() : nullptr;
    return item ? item->name() : std::string("(none)");
  }
  // Focus targets register some frames after they appear, so the caller chooses how many frames to
  // wait after the key.
  void Press(rt::Key key, int frames) {
    t.world().Key(key);
    t.world().Step(frames);
  }

  TableFixture t{{}, TableFixture::Where::MenuScene};
  std::vector<std::string> adverts;
  int cards = 2, used = 0, banners = 0;
};

// Opening a table fires the enter and start events once each. Showing another builds a new table
// with its own game: no moves, and no engine depth left over from the first.
TEST_F(GameBoardTest, ShowOpensTheTableAndASecondShowReplacesIt) {
  int enters = 0, starts = 0;
  const ListenerHandle entered = CChess::EvtEnter.Register([&](auto&, auto&) { ++enters; });
  const ListenerHandle started = CChess::EvtStart.Register([&](auto&, auto&) { ++starts; });
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(starts, 1);
  // The listeners refer to local counters and should count the first table only, so they go before
  // the second Show.
  CChess::EvtEnter.Remove(entered);
  CChess::EvtStart.Remove(started);
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_TRUE(GameBoard::isOpen);
  rt::GameObject* first = Table();
  EXPECT_EQ(CChess::Ins->State, GameState::Playing);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 1);
  EXPECT_EQ(HintBadge(), "2");
  t.Play(Sq("h2"), Sq("e2"));
  // One move by red makes two in the list, because the engine has answered by then.
  ASSERT_EQ(CChess::Ins->TotalMoves(), 2);

  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_NE(Table(), first);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 0);
  EXPECT_EQ(banners, 2);  // each table shows the banner, and again when it is uncovered
  // Covering the table and going back uncovers it once, which adds the third banner to the two
  // from opening.
  ZUI::ModMenu::Ins->Cover({"UI/AlphaBG"}, false);
  t.world().Step();
  ZUI::ModMenu::Ins->Back(true);
  t.world().Step();
  EXPECT_EQ(banners, 3);
}

// Counts the hooks the shown table runs, in place of its own (which die with the table).
struct HookCounts {
  int leaves = 0, restarts = 0;
};
void CountHooks(HookCounts& counts) {
  struct Counting : GameEventState {
    explicit Counting(HookCounts& c) : counts(c) {}
    void leaveWhilePlaying() override { ++counts.leaves; }
    void restart() override { ++counts.restarts; }
    // Only a reference is kept, so the counts have to live until the last hook has run.
    HookCounts& counts;
  };
  // The assignment destroys the table's own hooks. TableHooks is a plain pointer to them, so it
  // must be set again right after, or it would point at a destroyed object.
  GameBoard::Ins->eventState = std::make_unique<Counting>(counts);
  CChess::TableHooks = GameBoard::Ins->eventState.get();
}

// A table replaced by a new one tells its hooks that it was left during play, once a move was
// made; a table left before the first move does not.
TEST_F(GameBoardTest, AReplacedTableRunsItsLeaveHookOnlyAfterAMove) {
  struct Case {
    bool moved;
    int leaves;
  };
  for (const Case k : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(k.moved);
    GameBoard::Show(GameInfo::LocalPvp());
    t.world().Step();
    // Both sides are played at the device, so this makes exactly one move, enough for the leave
    // hook to count.
    if (k.moved) t.Play(Sq("h2"), Sq("e2"));
    HookCounts counts;
    // Installed after the move, so the count covers nothing but the replacement that follows.
    CountHooks(counts);
    GameBoard::Show(GameInfo::LocalPvp());
    t.world().Step();
    EXPECT_EQ(counts.leaves, k.leaves);
  }
}

// Restarts by mode: a question first in a game against the engine, none in a replay; either
// way the restart hook runs behind the fade and the set-up starts again.
TEST_F(GameBoardTest, ARestartRunsItsHookBehindTheFadeAndAsksOnlyOutsideReplays) {
  // Two stored moves give the replay something to step through, so it too has moves to lose when
  // it restarts.
  auto record = std::make_shared<CChessRecord>("", std::vector<int>{Mv("h2", "e2"), Mv("h9", "g7")},
                                               GameResult::None, -1);
  struct Case {
    const char* name;
    GameInfo info;
    bool asks;
  };
  const Case cases[] = {{"engine game", GameInfo::LocalAi(1, {}), true},
                        {"replay", GameInfo::ViewRecord(record, {}, {}, false), false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameBoard::Show(k.info);
    t.world().Step();
    // A replay advances through its record, while the engine game needs a move made on the board.
    // Either way the move list is not empty, so the later check for 0 moves proves a reset.
    if (k.info.Mode == GameMode::ViewRecord) {
      CChess::Ins->NextMove();
      t.world().Advance(0.5);
    } else {
      t.Play(Sq("h2"), Sq("e2"));
    }
    ASSERT_GT(CChess::Ins->TotalMoves(), 0);
    HookCounts hooks;
    CountHooks(hooks);
    GameBoard::Ins->OnResetClick();
    t.world().Step();
    EXPECT_EQ(Dialog().find("CommonDialog") != std::string::npos, k.asks);
    if (k.asks) ClickDialog("BtnConfirm");
    // The two waits bracket the fade: after 0.2 seconds the hook has not run, and after 0.8 in
    // total it has run exactly once.
    t.world().Advance(0.2);
    EXPECT_EQ(hooks.restarts, 0);  // still fading out
    t.world().Advance(0.6);
    EXPECT_EQ(hooks.restarts, 1);
    EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
  }
}

// On a phone build, escape opens the question and only the confirm button closes the table, which
// also brings up the advert for quitting. On a TV build the same key opens no question and the
// table stays.
TEST_F(GameBoardTest, EscapeAsksBeforeLeavingAndTheTvBuildIgnoresIt) {
  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  t.world().Key(rt::Key::Escape);
  t.world().Step();
  EXPECT_THAT(Dialog(), ::testing::HasSubstr("CommonDialog"));
  ClickDialog("BtnConfirm");
  t.world().Advance(0.5);
  EXPECT_EQ(GameBoard::Ins, nullptr);
  EXPECT_FALSE(GameBoard::isOpen);
  EXPECT_THAT(adverts, ::testing::ElementsAre("QuitFromBoard"));

  TvMode::SetSource([] { return true; });
  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  t.world().Key(rt::Key::Escape);
  t.world().Advance(0.5);
  EXPECT_THAT(Dialog(), ::testing::Not(::testing::HasSubstr("CommonDialog")));
  EXPECT_NE(GameBoard::Ins, nullptr);
}

// The menu box is opened by a real tap on its button: shown only at the next frame, so that
// the opening release leaves it open.
class GameBoardMenuTest : public GameBoardTest {
 protected:
  // Reads the box through the current table, so it stays valid after another Show and is false
  // when no table is open.
  bool BoxShown() const {
    return GameBoard::Ins && GameBoard::Ins->menuBox && GameBoard::Ins->menuBox->activeSelf();
  }
  // Paths are relative to the table's root, and a missing table or node gives null.
  rt::GameObject* Node(const std::string& path) const {
    rt::GameObject* table = Table();
    rt::RectTransform* found = table ? table->transform().Find(path) : nullptr;
    return found ? found->gameObject() : nullptr;
  }
  // The tap is sent to the node's full path, unlike the raw clicks used for dialogs.
  void Tap(const std::string& path) {
    rt::GameObject* node = Node(path);
    ASSERT_NE(node, nullptr) << path;
    t.world().Click(TableFixture::PathOf(node));
  }
  void OpenMenu() {
    Tap("menuBtn");
    t.world().Step();
    ASSERT_FALSE(BoxShown()) << "shown in the frame of the tap";
    t.world().Advance(0.1);
    ASSERT_TRUE(BoxShown()) << "the opening release closed it";
  }
  // The rows the open box shows, in order.
  std::vector<std::string> Rows() const {
    // The panel's children are walked in order and hidden rows skipped, so the result can be
    // compared with a mode's expected rows as a whole list.
    std::vector<std::string> rows;
    rt::GameObject* panel = Node("menuBox/Panel");
    if (!panel) return rows;
    for (int i = 0; i < panel->transform().childCount(); ++i) {
      rt::GameObject* row = panel->transform().GetChild(i)->gameObject();
      if (row->activeInHierarchy()) rows.push_back(row->name());
    }
    return rows;
  }
};

// Each mode's rows, and a tap on one runs the table's handler of that row and closes the box.
TEST_F(GameBoardMenuTest, EachModesRowsRunTheirActionAndCloseTheBox) {
  // The request recorder writes each route with its id, such as "Record.Share 77", and accepts at
  // once. It is cleared per mode so that a replay's share is the only entry.
  std::vector<std::string> sent;
  TableServices::Request = [&](const std::string& route, JObjectPtr params,
                               std::function<void(bool)> done) {
    sent.push_back(route + " " + std::to_string((*params)["id"]->AsInt()));
    done(true);
  };
  auto record =
      std::make_shared<CChessRecord>("", std::vector<int>{Mv("h2", "e2")}, GameResult::None, -1);
  record->RecordID = 77;
  auto level = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  // No tries are marked as used and the player is no VIP, so the daily restart asks about spending
  // one of the three.
  DailyEndGameDay day;
  day.Day = 7;
  day.DailyTotal = 3;
  TableServices::DailyDay = [&] { return &day; };
  TableServices::IsVip = [] { return false; };
  struct Case {
    const char* name;
    GameInfo info;
    std::vector<std::string> rows;
    const char* tap;
    const char* shows;  // in the dialog or the tip, after the tap
  };
  // Each case names the rows the mode must show, the row to tap, and a text that only that row's
  // handler brings up.
  const Case cases[] = {
      {"engine game", GameInfo::LocalAi(1, {}), {"resetRow"}, "resetRow", "确定重新开始吗"},
      {"two at the device", GameInfo::LocalPvp(), {"resetRow"}, "resetRow", "确定重新开始吗"},
      {"endgame level",
       GameInfo::LocalEndGame(level, false),
       {"resetRow", "shareRow"},
       "shareRow",
       "敬请期待"},
      {"daily endgame",
       GameInfo::DailyEndGame(level, false),
       {"resetRow"},
       "resetRow",
       "重新开始将消耗一次挑战机会"},
      {"replay",
       GameInfo::ViewRecord(record, {}, {}, false),
       {"resetRow", "recordShareRow"},
       "recordShareRow",
       "已分享到棋谱墙"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    sent.clear();
    GameBoard::Show(k.info);
    t.world().Step();
    ASSERT_NE(GameBoard::Ins, nullptr);
    EXPECT_FALSE(BoxShown());
    OpenMenu();
    EXPECT_EQ(Rows(), k.rows);
    Tap(std::string("menuBox/Panel/") + k.tap);
    t.world().Advance(0.1);
    EXPECT_FALSE(BoxShown());
    // Some rows answer with a dialog and others with a tip, so both dumps are joined and searched
    // together.
    EXPECT_THAT(Dialog() + t.world().Dump("TipCanvas"), ::testing::HasSubstr(k.shows));
    if (k.info.Mode == GameMode::ViewRecord) {
      EXPECT_THAT(sent, ::testing::ElementsAre("Record.Share 77"));
    }
    // Without this wait the text of one mode's tip could still be on screen and satisfy the next
    // mode's check.
    t.world().Advance(3);  // the tip fades
  }
}

// A tap beside the box or escape closes it without running a row; escape still asks to leave.
TEST_F(GameBoardMenuTest, ATapOutsideOrEscapeClosesTheBox) {
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  OpenMenu();
  // On the back button, which the box's blocker covers: the box closes, nothing asks to leave.
  rt::GameObject* back = Node("backBtn");
  ASSERT_NE(back, nullptr);
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the button's centre.
  const auto corners = back->transform().GetWorldCorners();
  // Clicking a point rather than the node lets whatever lies on top receive the tap, which here is
  // the box's blocker.
  t.world().ClickAt((corners[0] + corners[2]) * 0.5f);
  t.world().Advance(0.1);
  EXPECT_FALSE(BoxShown());
  EXPECT_THAT(Dialog(), ::testing::Not(::testing::HasSubstr("CommonDialog")));

  // Escape does both things at once: it closes the box and opens the question about leaving.
  OpenMenu();
  t.world().Key(rt::Key::Escape);
  t.world().Advance(0.1);
  EXPECT_FALSE(BoxShown());
  EXPECT_THAT(Dialog(), ::testing::HasSubstr("确定退出本局吗"));
}

// The rankings open as a dialog over the table, so the game behind it is kept.
TEST_F(GameBoardMenuTest, TheDailyEndgamesRankButtonOpensTheRankings) {
  auto record = std::make_shared<CChessRecord>("4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                               GameResult::Mate, 0);
  GameBoard::Show(GameInfo::DailyEndGame(record, false));
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  Tap("dailyEndGameUI/rankBtn");
  t.world().Advance(0.3);
  EXPECT_NE(EndGameRankDialog::Ins, nullptr);
  EXPECT_NE(GameBoard::Ins, nullptr);  // laid over the table
}

// On a TV build the remote's menu key opens the box, the focus goes to its first row and OK
// runs it; once the box is closed the focus is back among the pieces. The daily endgame's
// rankings button is within the remote's reach.
TEST_F(GameBoardMenuTest, OnATvBuildTheMenuKeyOpensTheBoxAndTheFocusGoesInAndBack) {
  TurnOnTheRemote();
  // The rows register two frames after the box shows.
  auto press = [&](rt::Key key) { Press(key, 6); };
  auto focused = &GameBoardTest::Focused;
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step(10);
  ASSERT_THAT(focused(), ::testing::StartsWith("Sq"));
  press(rt::Key::Menu);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(focused(), "resetRow");
  press(rt::Key::Escape);
  t.world().Advance(0.1);
  EXPECT_FALSE(BoxShown());
  // The focus returns some frames after the box has closed, so it is read only after this wait.
  t.world().Step(4);
  EXPECT_THAT(focused(), ::testing::StartsWith("Sq"));

  press(rt::Key::Menu);
  ASSERT_EQ(focused(), "resetRow");
  press(rt::Key::Return);
  t.world().Advance(0.1);
  EXPECT_FALSE(BoxShown());
  EXPECT_THAT(Dialog(), ::testing::HasSubstr("确定重新开始吗"));

  // The daily endgame's rankings button is reached from the pieces below the board.
  auto record = std::make_shared<CChessRecord>("3k5/9/9/9/9/9/9/9/4R4/4K4 w", std::nullopt,
                                               GameResult::Mate, 0);
  GameBoard::Show(GameInfo::DailyEndGame(record, false));
  t.world().Step(10);
  ASSERT_THAT(focused(), ::testing::StartsWith("Sq"));
  // The number of steps down depends on which piece has the focus, so the key is pressed until the
  // button is reached. The bound of four keeps a broken focus path from looping forever.
  for (int i = 0; i < 4 && focused() != "rankBtn"; ++i) press(rt::Key::DownArrow);
  ASSERT_EQ(focused(), "rankBtn");
  press(rt::Key::Return);
  t.world().Advance(0.3);
  EXPECT_NE(EndGameRankDialog::Ins, nullptr);
  // Switching the manager off keeps remote navigation from leaking into the next test.
  ZPlugin::Focus::FocusManager::Current()->SetEnable(false);
}

TEST_F(GameBoardTest, TheLauncherOpensALocalGameAndTheStepLabelCountsFullMoves) {
  rt::GameObject* button = rt::GameObject::Create("Launcher");
  auto* launcher = button->AddComponent<LocalGameLauncher>();
  // The launcher passes its depth on to the black player, where it is checked after opening.
  launcher->aiDepth = 2;
  launcher->OpenLocalAi();
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 2);
  launcher->OpenLocalPvp();
  t.world().Step();
  // The label counts a move by each side as one step, rounded up: one and two moves read 1, and
  // the third reads 2.
  const std::vector<std::pair<std::pair<const char*, const char*>, const char*>> line = {
      {{"h2", "e2"}, "1"}, {{"h9", "g7"}, "1"}, {{"h0", "g2"}, "2"}};
  for (const auto& [move, steps] : line) {
    t.Play(Sq(move.first), Sq(move.second));
    EXPECT_EQ(GameBoard::Ins->step->text(), steps);
  }
  constexpr int64_t kBegin = 1'800'000'000;
  // The start is kept in ticks and the device's clock is set in seconds, so the start is scaled.
  // 65 * 60 + 7 seconds later the label reads 65:07, without carrying minutes into hours.
  GameBoard::Ins->start = kBegin * rt::WallClock::kTicksPerSecond;
  t.world().SetUnixTime(kBegin + 65 * 60 + 7);
  t.world().Step();
  EXPECT_EQ(GameBoard::Ins->time->text(), "65:07");
}

TEST_F(GameBoardTest, ARecordIsCollectedUncollectedAndSharedByItsId) {
  std::vector<std::string> sent;
  bool accept = true;
  // Answers within the call with whatever accept holds at that moment, which lets the test refuse
  // one request and allow the next.
  TableServices::Request = [&](const std::string& route, JObjectPtr params,
                               std::function<void(bool)> done) {
    sent.push_back(route + " " + std::to_string((*params)["id"]->AsInt()));
    done(accept);
  };
  auto record =
      std::make_shared<CChessRecord>("", std::vector<int>{Mv("h2", "e2")}, GameResult::None, -1);
  record->RecordID = 77;
  GameBoard::Show(GameInfo::ViewRecord(record, {}, {}, false));
  t.world().Step();
  GameBoard& board = *GameBoard::Ins;
  // Joins the names of the visible buttons, so both showing, or neither, fails the comparison too.
  auto shown = [&] {
    return std::string(board.collectNode->activeSelf() ? "collect" : "") +
           (board.unCollectNode->activeSelf() ? "uncollect" : "");
  };
  EXPECT_EQ(shown(), "collect");
  t.world().ClickRaw(board.collectNode.get());
  t.world().Step();
  EXPECT_EQ(shown(), "uncollect");
  EXPECT_THAT(t.world().Dump("TipCanvas"), ::testing::HasSubstr("收藏成功"));
  accept = false;  // refused: the buttons stay
  t.world().ClickRaw(board.unCollectNode.get());
  t.world().Step();
  EXPECT_EQ(shown(), "uncollect");
  accept = true;
  t.world().ClickRaw(board.unCollectNode.get());
  t.world().Step();
  EXPECT_EQ(shown(), "collect");
  board.OnRecordShareClick();
  // The refused attempt is listed as well, which is why the cancel appears twice: the request goes
  // out first and the buttons change only when it is accepted.
  EXPECT_THAT(sent, ::testing::ElementsAre("Record.Collect 77", "Record.CancelCollect 77",
                                           "Record.CancelCollect 77", "Record.Share 77"));
}

TEST_F(GameBoardTest, TheNextLevelRestartsOnItAndAfterTheLastTheChapterShows) {
  auto first = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  auto last = std::make_shared<CChessRecord>("3k5/9/9/9/9/9/9/9/4R4/4K4 w",
                                             std::vector<int>{Mv("e1", "d1")}, GameResult::Mate, 0);
  int chapters = 0;
  // Levels are told apart by address, so only the first record has a successor and the last one
  // yields null.
  TableServices::NextLevel = [&](const CChessRecord& level) {
    return &level == first.get() ? last : nullptr;
  };
  TableServices::ShowChapter = [&] { ++chapters; };
  GameBoard::Show(GameInfo::LocalEndGame(first, false));
  t.world().Step();
  GameBoard::Ins->OnNextLevelClick();
  t.world().Advance(0.6);
  EXPECT_EQ(CChess::Ins->GameInfo()->Record, last);
  EXPECT_EQ(CChess::Ins->Pos.GenerateFen(), "3k5/9/9/9/9/9/9/9/4R4/4K4 w");
  EXPECT_EQ(chapters, 0);
  // With no level after this one, the chapter service is called once and the finished record stays
  // in place, without a restart on an empty one.
  GameBoard::Ins->OnNextLevelClick();
  t.world().Advance(0.6);
  EXPECT_EQ(chapters, 1);
  EXPECT_EQ(CChess::Ins->GameInfo()->Record, last);
}

TEST_F(GameBoardTest, AnEndgameLevelsNameShowsOnTheLabelOfThePortraitScreen) {
  const std::shared_ptr<EndGameChapter> chapter = EndGameChapter::Load(1);
  ASSERT_TRUE(chapter);
  // The service receives a plain record, so the cast finds out whether it is a chapter's level and
  // gives null for others.
  TableServices::NextLevel = [](const CChessRecord& record) -> std::shared_ptr<CChessRecord> {
    const auto* level = dynamic_cast<const EndGameLevel*>(&record);
    return level ? level->NextLevel() : nullptr;
  };
  GameBoard::Show(GameInfo::LocalEndGame(chapter->GetLevel(1), false));
  t.world().Step();
  GameBoard& board = *GameBoard::Ins;
  // Two labels exist for the level's name, and on this screen only the normal one is active.
  ASSERT_TRUE(board.levelNameText_normal && board.levelNameText_tv);
  EXPECT_TRUE(board.levelName->activeSelf());
  EXPECT_TRUE(board.levelNameText_normal->gameObject()->activeSelf());
  EXPECT_FALSE(board.levelNameText_tv->gameObject()->activeSelf());
  EXPECT_EQ(board.levelNameText_normal->text(), "关卡1");
  // The same board is kept when the level changes, so the reference stays valid and the label has
  // to be refreshed from 1 to 2.
  board.OnNextLevelClick();
  t.world().Advance(0.6);
  EXPECT_EQ(board.levelNameText_normal->text(), "关卡2");

  // Outside endgame levels no name shows; the daily endgame hides the container.
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  EXPECT_FALSE(GameBoard::Ins->levelNameText_normal->gameObject()->activeSelf());
  auto record = std::make_shared<CChessRecord>("4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                               GameResult::Mate, 0);
  GameBoard::Show(GameInfo::DailyEndGame(record, false));
  t.world().Step();
  EXPECT_FALSE(GameBoard::Ins->levelName->activeSelf());
}

// Minutes run on past an hour, so 100 * 60 seconds read 100:00, and both parts are padded to two
// digits.
TEST(GameBoardLabels, ElapsedTime) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00"}, {65 * 60 + 7, "65:07"}, {100 * 60, "100:00"}, {59, "00:59"}};
  for (auto [seconds, text] : cases)
    EXPECT_EQ(GameBoard::ElapsedText(seconds * rt::WallClock::kTicksPerSecond), text) << seconds;
}

TEST(GameBoardLabels, DailyPassRateAndFastestTime) {
  // No player yet counts as one; halves go to the even neighbour.
  const std::tuple<int, int, const char*> rates[] = {
      {0, 3, "300"}, {8, 1, "12"}, {8, 3, "38"}, {3, 1, "33"}, {4, 4, "100"}};
  for (auto [join, pass, text] : rates)
    EXPECT_EQ(GameBoard::PassRateText(join, pass), text) << join << " " << pass;
  const std::pair<int64_t, const char*> times[] = {
      {0, "0.00"}, {123'456'789, "12.35"}, {600'000'000, "60.00"}, {50'000, "0.01"}};
  for (auto [ticks, text] : times) EXPECT_EQ(GameBoard::FastTimeText(ticks), text) << ticks;
}

TEST_F(GameBoardTest, RestartAsksInAnEngineGameButNotInAnEndgame) {
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  t.Play(Sq("h2"), Sq("e2"));
  ASSERT_EQ(CChess::Ins->TotalMoves(), 2);
  // The click alone changes nothing; the moves survive until the question is confirmed and the
  // fade has gone dark, which the checks at 0.2 and 0.8 seconds separate.
  GameBoard::Ins->OnResetClick();
  t.world().Step();
  ClickDialog("BtnConfirm");
  t.world().Advance(0.2);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 2);  // still fading out
  t.world().Advance(0.6);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);

  auto level = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  GameBoard::Show(GameInfo::LocalEndGame(level, false));
  t.world().Step();
  t.Play(Sq("e0"), Sq("f0"));
  ASSERT_GT(CChess::Ins->TotalMoves(), 0);
  // An endgame restarts straight from the click, so the whole fade is waited out before looking
  // for a dialog that must not be there.
  GameBoard::Ins->OnResetClick();
  t.world().Advance(0.8);
  EXPECT_THAT(Dialog(), ::testing::Not(::testing::HasSubstr("CommonDialog")));
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
}

TEST_F(GameBoardTest, AHintUsesACardAndPlaysTheRecordsMove) {
  auto level = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  GameBoard::Show(GameInfo::LocalEndGame(level, false));
  t.world().Step();
  // The record's only move is the mate, so a single hint uses one of the two cards, ends the game
  // and lowers the badge to 1.
  GameBoard::Ins->OnHintClick();
  t.world().Advance(1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CChess::Ins->Result, GameResult::Mate);
  EXPECT_EQ(HintBadge(), "1");

  // The hint is looked up before a card is spent: with no move to show, a tip appears and the
  // count of used cards stays at 1.
  GameBoard::Ins->OnHintClick();  // the record has no next move
  t.world().Step();
  EXPECT_EQ(used, 1);
  EXPECT_THAT(t.world().Dump("TipCanvas"), ::testing::HasSubstr("当前局面没有提示"));

  cards = 0;
  // Taking back the mate brings the record's move within reach again, so the missing card is now
  // the only thing that stops the hint.
  CChess::Ins->UndoLastMove();
  t.world().Advance(1);
  GameBoard::Ins->OnHintClick();  // no card: no move
  t.world().Advance(1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
}

// Runs the same hint twice with no card in hand, first with 49 coins against a price of 50 and
// then with exactly 50, which is enough.
TEST_F(GameBoardTest, WithoutACardTheHintOffersOneAndTooFewCoinsOpenTheMall) {
  cards = 0;
  int64_t coins = 49;
  int bought = 0;
  std::vector<std::pair<int, int>> malls;
  std::vector<std::string> events;
  // Only item type 4 is on offer, so a hint that asked for another type would get no offer and
  // show no price question.
  TableServices::OfferOf = [&](int itemType) -> std::optional<PropOffer> {
    if (itemType != 4) return std::nullopt;
    return PropOffer{102, 50, [&](std::function<void(bool)> done) {
                       // The purchase adds a card before it reports success, so the hint can spend
                       // that card within the same flow.
                       ++bought;
                       ++cards;
                       done(true);
                     }};
  };
  TableServices::Coins = [&] { return coins; };
  TableServices::ShowMall = [&](int index, int child) { malls.emplace_back(index, child); };
  // Folds the event's name and parameters into one string, so the list can be compared in a single
  // check.
  TableServices::Track = [&](const std::string& event, const TableServices::TrackParams& params) {
    events.push_back(event);
    for (const auto& [name, value] : params)
      events.back() += " " + name + "=" + std::to_string(value);
  };
  auto level = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  GameBoard::Show(GameInfo::LocalEndGame(level, false));
  t.world().Step();

  GameBoard::Ins->OnHintClick();
  t.world().Step();
  EXPECT_THAT(Dialog(), ::testing::HasSubstr("花费50金币"));
  // Confirming with 49 coins buys nothing: a tip explains why, and the mall opens at the recorded
  // index 2, child 0.
  ClickDialog("BtnConfirm");
  t.world().Advance(0.5);
  EXPECT_THAT(t.world().Dump("TipCanvas"), ::testing::HasSubstr("金币不足，请先补充金币"));
  EXPECT_THAT(malls, ::testing::ElementsAre(std::pair{2, 0}));
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);

  coins = 50;
  GameBoard::Ins->OnHintClick();
  t.world().Step();
  ClickDialog("BtnConfirm");
  t.world().Advance(1);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CChess::Ins->Result, GameResult::Mate);
  // One event with the offer's id is recorded over both attempts, so the one that failed for lack
  // of coins left no trace.
  EXPECT_THAT(events, ::testing::ElementsAre("道具_使用 id=102"));
}

// The daily endgame's restart from the table's button or the result dialog, one case a line:
// the questions asked in turn (each answered yes), then what reached the endgame service.
TEST_F(GameBoardTest, DailyRestartsSpendTriesOrOfferMore) {
  struct Case {
    const char* name;
    bool vip, fromResult;
    int used;
    int64_t coins;
    std::vector<const char*> asks;
    int starts, buys;
    const char* tip;
  };
  const char* spend = "重新开始将消耗一次挑战机会";
  const char* offer = "花费450金币购买3次挑战机会";
  // Of three tries, one used leaves some to spend and three used leaves none. A VIP starts even
  // with all three used. At 450 coins the purchase goes through, and at 449 only the tip appears.
  // Buying does not start a game by itself, so that case expects 0 starts and 1 purchase.
  const Case cases[] = {
      {"vip at the table asks first", true, false, 3, 0, {"确定重新挑战吗"}, 1, 0, nullptr},
      {"vip from the result starts at once", true, true, 3, 0, {}, 1, 0, nullptr},
      {"a try left is spent", false, false, 1, 0, {spend}, 1, 0, nullptr},
      {"no try left: tries are bought", false, true, 3, 450, {spend, offer}, 0, 1, nullptr},
      {"too few coins only say so", false, false, 3, 449, {spend, offer}, 0, 0, "金币不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DailyEndGameDay day;
    day.Day = 7;
    day.DailyTimes = c.used;
    day.DailyTotal = 3;
    std::vector<int> starts;
    int buys = 0;
    TableServices::DailyDay = [&] { return &day; };
    TableServices::IsVip = [&] { return c.vip; };
    TableServices::Coins = [&] { return c.coins; };
    TableServices::StartDailyGame = [&](int d) { starts.push_back(d); };
    TableServices::BuyDailyTimes = [&] { ++buys; };
    auto record = std::make_shared<CChessRecord>("4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                                 GameResult::Mate, 0);
    GameBoard::Show(GameInfo::DailyEndGame(record, false));
    t.world().Step();
    // Both entry points share the rules about tries but differ for a VIP, who is asked at the
    // table and not from the result.
    c.fromResult ? GameBoard::Ins->OnRestartClick() : GameBoard::Ins->OnResetClick();
    t.world().Step();
    // The questions come one after another, so each must be confirmed and its closing waited for
    // before the next can be found.
    for (const char* ask : c.asks) {
      EXPECT_THAT(Dialog(), ::testing::HasSubstr(ask));
      ClickDialog("BtnConfirm");
      t.world().Advance(0.5);
    }
    EXPECT_THAT(Dialog(), ::testing::Not(::testing::HasSubstr("CommonDialog(Clone)")));
    // Expects the day number 7 once per start, so a start for a wrong day fails as well as a wrong
    // count.
    EXPECT_EQ(starts, std::vector<int>(c.starts, 7));
    EXPECT_EQ(buys, c.buys);
    if (c.tip) {
      EXPECT_THAT(t.world().Dump("TipCanvas"), ::testing::HasSubstr(c.tip));
    }
    t.world().Advance(3);  // the tip fades
  }
}

TEST_F(GameBoardTest, DailyEventsRestartTheGameAndFillTheLabels) {
  // Nobody has joined yet while three have passed, so the label takes one player and shows 300%.
  DailyEndGameDay day{.Day = 7,
                      .DailyTimes = 1,
                      .DailyTotal = 3,
                      .JoinCount = 0,
                      .PassCount = 3,
                      .NickName = "棋手甲",
                      .FastTime = 123'456'789};
  std::vector<int> starts;
  TableServices::DailyDay = [&] { return &day; };
  TableServices::StartDailyGame = [&](int d) { starts.push_back(d); };
  auto record = std::make_shared<CChessRecord>("4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::nullopt,
                                               GameResult::Mate, 0);
  GameBoard::Show(GameInfo::DailyEndGame(record, false));
  t.world().Step();
  GameBoard& board = *GameBoard::Ins;
  EXPECT_TRUE(board.dailyEndGameUI->activeSelf());
  EXPECT_FALSE(board.undoBtn->activeSelf());
  EXPECT_EQ(board.info1->text(), "今日0人挑战，通过率300%");
  EXPECT_EQ(board.info2->text(), "最快破解：棋手甲 12.35秒");

  t.Play(Sq("e0"), Sq("f0"));
  ASSERT_GT(CChess::Ins->TotalMoves(), 0);
  // The start event books a try at once, taking the count from 1 to 2, while the board itself is
  // cleared only behind the fade.
  EventManager::EndGame_OnStartGameEvent.Trigger();
  EXPECT_EQ(day.DailyTimes, 2);
  t.world().Advance(0.8);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
  EXPECT_EQ(board.step->text(), "0");

  day.JoinCount = 8;
  day.PassCount = 3;
  // The labels are filled again from the day's data when the event arrives; changing the counts
  // alone would not be enough. 3 of 8 now reads 38%.
  EventManager::EndGame_GetEndInfoEvent.Trigger();
  EXPECT_EQ(board.info1->text(), "今日8人挑战，通过率38%");
  // The refresh event makes the table ask for the day's game again, which shows up as a start for
  // day 7.
  EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  EXPECT_THAT(starts, ::testing::ElementsAre(7));

  // A closed table listens no more.
  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  EventManager::EndGame_OnRefreshInfoEvent.Trigger();
  EXPECT_THAT(starts, ::testing::ElementsAre(7));
}

TEST_F(GameBoardTest, ASolvedDailyGameIsReportedAndItsResultOpensOnlyOnceTaken) {
  EndGameModel model;
  // The client holds a plain pointer to this local model, so it has to be cleared before the test
  // returns.
  Client::Ins()->EndGame = &model;
  model.vo().Day = 7;
  TableServices::DailyDay = [&] { return &model.vo(); };
  std::vector<std::string> sent;
  bool refuse = false;
  // Stands in for the connection and answers within the call. The reply is chosen by action, and
  // refuse is read anew each time, so one sender serves both cases.
  BaseProxy::InstallSender(
      [&](const std::string& action, JObjectPtr param, bool, OnRPCResp onDone) {
        sent.push_back(action);
        auto req = std::make_shared<RPCReq>(1, action, param);
        const char* reply = action == "EndGame.Success"
                                ? R"({"rank":2,"passRate":50,"firstToday":true})"
                                : R"({"passRate":50,"friendPass":0})";
        onDone(refuse ? RPCResp(req, std::string("refused"), nullptr, nullptr)
                      : RPCResp(req, std::nullopt, JToken::Parse(reply), nullptr));
      });
  struct Case {
    const char* name;
    const char* fen;
    int from, to;
    bool refuse;
    const char* report;
  };
  const Case cases[] = {
      {"red mates", "3k5/9/9/9/9/9/9/9/4R4/4K4 w", Sq("e1"), Sq("d1"), false, "EndGame.Success"},
      {"a refused report", "3k5/9/9/9/9/9/9/9/4R4/4K4 w", Sq("e1"), Sq("d1"), true,
       "EndGame.Success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    refuse = c.refuse;
    auto record = std::make_shared<CChessRecord>(c.fen, std::nullopt, GameResult::Mate, 0);
    GameBoard::Show(GameInfo::DailyEndGame(record, false));
    t.world().Step();
    // The mating move is put straight into the game, without taps on the board, and the wait
    // covers the move, the report and the opening of the dialog.
    CChess::Ins->AddMove(c.from, c.to, false);
    t.world().Advance(2);
    EXPECT_EQ(sent, std::vector<std::string>{c.report});
    // The report went out in this case too, but a refused one opens no result dialog.
    if (c.refuse) {
      EXPECT_EQ(DailyEndGameOverDialog::Ins, nullptr);
      continue;
    }
    ASSERT_NE(DailyEndGameOverDialog::Ins, nullptr);
    EXPECT_EQ(DailyEndGameOverDialog::Ins->winSide, 0);
    // The result is held as a variant, and a solved game must carry the success form of it.
    EXPECT_TRUE(
        std::holds_alternative<EndGameSuccessResultInfo>(DailyEndGameOverDialog::Ins->resultInfo));
    EXPECT_FALSE(GameBoard::IsGaming);
    // The dialog is taken down and the stack returns to the table, so the next case can tell a
    // dialog left over from this one from a new one.
    DailyEndGameOverDialog::Ins->gameObject()->SetActive(false);
    ZUI::ModMenu::Ins->BackTo(GameBoard::Group, true);
    t.world().Step();
  }
  // The sender refers to locals of this test, so it is removed before they go out of scope.
  BaseProxy::InstallSender(nullptr);
  Client::Ins()->EndGame = nullptr;
}

// The remote control plays red on a TV build: the focus moves among red's pieces and the
// selected piece's marks, OK selects and moves, and black's pieces are never reachable.
TEST_F(GameBoardTest, OnATvBuildTheRemoteSelectsAndMovesOwnPieces) {
  TurnOnTheRemote();
  auto press = [&](rt::Key key) { Press(key, 3); };
  auto focused = &GameBoardTest::Focused;
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step(10);
  CChess& c = *CChess::Ins;
  // Only red's pieces carry a focus component in a game against the engine, which is what keeps
  // black's out of the remote's reach.
  EXPECT_NE(c.PieceMap[Sq("h2")]->gameObject()->GetComponent<PieceFocusItem>(), nullptr);
  EXPECT_EQ(c.PieceMap[Sq("h7")]->gameObject()->GetComponent<PieceFocusItem>(), nullptr);
  ASSERT_THAT(focused(), ::testing::StartsWith("Sq"));

  // Focusing the cannon directly makes the keys that follow independent of where the focus
  // happened to start.
  ZPlugin::Focus::FocusManager::Current()->Focus(
      c.PieceMap[Sq("h2")]->gameObject()->GetComponent<PieceFocusItem>());
  press(rt::Key::Return);
  ASSERT_EQ(c.NowPlayer()->CurSelected.get(), c.PieceMap[Sq("h2")].get());
  t.world().Step(3);  // the marks join the focus scope
  // The mark one square ahead of the cannon is named after its square, so the name proves both the
  // direction and the target.
  press(rt::Key::UpArrow);
  EXPECT_EQ(focused(), "Hint" + std::to_string(Sq("h3")));
  press(rt::Key::Return);
  // The wait covers red's move and the engine's answer, which together make the two moves expected
  // next.
  t.world().Advance(1.5);
  EXPECT_EQ(c.TotalMoves(), 2);
  ASSERT_NE(c.PieceMap[Sq("h3")].get(), nullptr);
  EXPECT_EQ(c.PieceMap[Sq("h3")]->Side(), 0);
  // The moved piece keeps the focus for red's next turn, and black's pieces stay out of reach.
  EXPECT_EQ(focused(), "Sq" + std::to_string(Sq("h3")));
  for (rt::Key key : {rt::Key::UpArrow, rt::Key::UpArrow, rt::Key::LeftArrow}) {
    press(key);
    // A focused piece is named "Sq" followed by its square, so the number after the first two
    // letters finds it on the board. If the focus were on anything else, the conversion would
    // fail.
    const CChessPiece* piece = c.PieceMap[std::stoi(focused().substr(2))].get();
    ASSERT_NE(piece, nullptr) << focused();
    EXPECT_EQ(piece->Side(), 0) << focused();
  }
  ZPlugin::Focus::FocusManager::Current()->SetEnable(false);
}

// A captured piece that could take the focus leaves the substitute target in its place, which
// goes back to the game object with the next clean table.
TEST_F(GameBoardTest, OnATvBuildACapturedPieceLeavesTheSubstituteTarget) {
  TurnOnTheRemote();
  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step(4);
  CChess& c = *CChess::Ins;
  TempPieceItem& substitute = *TempPieceItem::Ins;
  ASSERT_NE(substitute.tempItem.get(), nullptr);
  EXPECT_FALSE(substitute.tempItem->enabled());
  // Red's cannon takes black's knight; black's rook takes the cannon back.
  t.Play(Sq("h2"), Sq("h9"));
  // The square's position is read while the cannon still stands there, because the recapture
  // removes that piece.
  const rt::Vec3 square = c.PieceMap[Sq("h9")]->transform()->localPosition();
  c.AddMove(Sq("i9"), Sq("h9"), false);
  t.world().Advance(1);
  EXPECT_TRUE(substitute.tempItem->enabled());
  EXPECT_TRUE(substitute.tempItem->FirstFocus);
  // The substitute sits under the same parent as the pieces, so its local position can be compared
  // directly with that of the captured cannon.
  EXPECT_EQ(substitute.transform()->parent(), c.PieceRoot.get());
  EXPECT_EQ(substitute.transform()->localPosition().x, square.x);
  EXPECT_EQ(substitute.transform()->localPosition().y, square.y);
  EXPECT_TRUE(t.BoardMatchesPosition());

  // A restart sets up a clean table, and the substitute goes back under the game object, switched
  // off and ready for the next capture.
  c.Restart();
  EXPECT_EQ(substitute.transform()->parent(), c.transform());
  EXPECT_FALSE(substitute.tempItem->enabled());
  ZPlugin::Focus::FocusManager::Current()->SetEnable(false);
}

}  // namespace
}  // namespace xq::testing
