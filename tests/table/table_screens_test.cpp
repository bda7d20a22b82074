#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/assets/sprite.h"
#include "runtime/sdl/capture.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_stake_dialog.h"
#include "table/board/game_board.h"
#include "table/game/chess_piece.h"
#include "table/game/chess_player.h"
#include "table/game/chess_timer.h"
#include "table/game/table_services.h"
#include "table/online/panels/player_info_item.h"
#include "tests/table/fake_game_server.h"
#include "tests/table/table_screen_fixture.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_level.h"

namespace xq::testing {
namespace {

namespace fs = std::filesystem;

// Where the pictures go: XQ_TABLE_SHOTS when set (to look at them), else the world's folder.
fs::path ShotFile(rt::test::World& w, const std::string& name) {
  const char* dir = std::getenv("XQ_TABLE_SHOTS");
  return fs::path(dir ? dir : w.dataPath()) / name;
}

void ExpectPicture(rt::test::World& w, const std::string& name) {
  const fs::path file = ShotFile(w, name);
  std::string error;
  ASSERT_TRUE(rt::sdl::CaptureToPng(w.world(), file, &error)) << error;
  EXPECT_GT(fs::file_size(file), 10'000u) << name;  // more than one flat colour
}

// A server desk's table on the menu scene, its routes on a router of the test's; the table
// goes first and takes its routes off the router.
struct DeskTable {
  explicit DeskTable(rt::test::ScreenSize screen) : t(screen, TableFixture::Where::MenuScene) {}
  void Show(const std::string& desk) {
    Show(GameInfo::OnlinePvp(OnlineGameMode::Normal5),
         std::make_shared<DeskInfo>(JObject::Parse(desk)));
  }
  void Show(GameInfo info, std::shared_ptr<DeskInfo> desk) {
    GameBoard::Show(std::move(info), std::move(desk));
    t.world().Step();
  }

  RPCRouter router;
  struct Routed {
    explicit Routed(RPCRouter& routes) { TableServices::Router = &routes; }
    ~Routed() { TableServices::Router = nullptr; }
  } routed{router};
  TableFixture t;
};

class TableScreens : public ::testing::TestWithParam<rt::test::ScreenSize> {};

TEST_P(TableScreens, AGameAgainstTheEngineByTaps) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  ASSERT_NE(CChess::Ins, nullptr);
  CChess& c = *CChess::Ins;
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  ExpectPicture(t.world(), "table_start_" + size + ".png");
  // Red's moves; the engine answers each.
  const std::pair<const char*, const char*> moves[] = {{"h2", "e2"}, {"h0", "g2"}, {"i0", "h0"}};
  for (auto [from, to] : moves) {
    if (c.State != GameState::Playing) break;
    t.TapPiece(Sq(from));
    if (std::string(from) == "h2") ExpectPicture(t.world(), "table_selected_" + size + ".png");
    t.TapBoard(Sq(to));
    t.world().Advance(1.5);
    EXPECT_EQ(c.NowSide(), 0);
    EXPECT_TRUE(t.BoardMatchesPosition());
  }
  EXPECT_EQ(c.TotalMoves(), 6);
  ExpectPicture(t.world(), "table_moves_" + size + ".png");
}

// Both seats in their states: the bottom one ready, with its running clock and ring, the top
// one with a chat bubble and its get-ready countdown.
TEST_P(TableScreens, TheSeatsWithAClockACountdownAndAChat) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Timer = std::make_unique<CChessTimer>([] { return TimeOption(1200, 90, 30, 0); });
  red.Timer->Restore(300, 40500);
  PlayerInfoItem& bottom = *GameBoard::Ins->playerInfoItemBottom;
  PlayerInfoItem& top = *GameBoard::Ins->playerInfoItemTop;
  bottom.OnStart(CChess::EvtStart, {});
  bottom.SetReady(true);
  top.SetReadyTimer(true);
  top.ShowChatById(4);
  t.world().Advance(0.5);
  ASSERT_TRUE(bottom.timerNode->activeInHierarchy());
  ASSERT_TRUE(top.chatMsgNode->gameObject()->activeInHierarchy());
  ExpectPicture(t.world(), "table_seats_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// Red is played by taps, each tap chosen by a deeper search than the table's engine, until the
// engine is mated; with the seeds fixed the game repeats move for move.
TEST(TableGame, TapsPlayRedToMateAgainstTheEngine) {
  engine::SharedRandomSource().Seed(7);
  TableFixture t({1080, 1920}, TableFixture::Where::MenuScene);
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  CChess& c = *CChess::Ins;
  engine::RandomSource chance(7);
  std::vector<int> line;
  while (c.State == GameState::Playing && line.size() < 200) {
    engine::CChessPosition copy = c.Pos;
    engine::CChessSearch search(copy, 16, engine::SteadyMillisClock(), chance);
    const int mv = search.searchMain(4, 10000);
    ASSERT_NE(mv, 0);
    line.push_back(mv);
    t.TapPiece(mv & 255);
    t.TapBoard(mv >> 8);
    t.world().Advance(2);  // both moves animated, each with its capture
    ASSERT_TRUE(t.BoardMatchesPosition()) << "after red move " << line.size() << ": " << mv;
  }
  EXPECT_TRUE(t.world().HasLog("game end: Mate, winner 0")) << line.size() << " red moves";
  EXPECT_TRUE(c.PlayerOf(1)->King->Image->sprite->name().ends_with("bkm"));
  ExpectPicture(t.world(), "table_mate_1080x1920.png");
}

// A level solved by taps: the way on to the next level shows above the button row.
TEST_P(TableScreens, ASolvedEndgameLevelOffersTheNextOne) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  auto level = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  GameBoard::Show(GameInfo::LocalEndGame(level, false));
  t.world().Step();
  t.TapPiece(Sq("a0"));
  t.TapBoard(Sq("a9"));
  t.world().Advance(3);
  ASSERT_TRUE(GameBoard::Ins->nextLevel->activeInHierarchy());
  ExpectPicture(t.world(), "table_next_level_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// A packaged level names itself above the board, on the label of the screen's orientation.
TEST_P(TableScreens, APackagedLevelWithItsName) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  const std::shared_ptr<EndGameChapter> chapter = EndGameChapter::Load(2);
  ASSERT_TRUE(chapter);
  GameBoard::Show(GameInfo::LocalEndGame(chapter->GetLevel(12), false));
  t.world().Step();
  const bool landscape = screen.width > screen.height;
  const rt::Ref<rt::Text>& label =
      landscape ? GameBoard::Ins->levelNameText_tv : GameBoard::Ins->levelNameText_normal;
  ASSERT_TRUE(label && label->gameObject()->activeInHierarchy());
  EXPECT_EQ(label->text(), chapter->GetLevel(12)->DisplayName());
  ExpectPicture(t.world(), "table_level_name_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// The daily endgame: its panel with the move count, the clock, the day's figures and the
// rankings button.
TEST_P(TableScreens, TheDailyEndgameWithItsPanel) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  DailyEndGameDay day{.Day = 7,
                      .DailyTimes = 1,
                      .DailyTotal = 3,
                      .JoinCount = 8,
                      .PassCount = 3,
                      .NickName = "棋手甲",
                      .FastTime = 123'456'789};
  TableServices::DailyDay = [&] { return &day; };
  auto record = std::make_shared<CChessRecord>("3k5/9/9/9/9/9/9/9/4R4/4K4 w", std::nullopt,
                                               GameResult::Mate, 0);
  GameBoard::Show(GameInfo::DailyEndGame(record, false));
  t.world().Advance(0.5);
  ASSERT_NE(GameBoard::Ins, nullptr);
  ASSERT_TRUE(GameBoard::Ins->dailyEndGameUI->activeInHierarchy());
  ExpectPicture(t.world(), "table_daily_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
  TableServices::DailyDay = nullptr;
}

// The menu box open over a server desk: give up and draw.
TEST_P(TableScreens, TheMenuBoxOpenOnADesk) {
  const rt::test::ScreenSize screen = GetParam();
  DeskTable desk(screen);
  TableFixture& t = desk.t;
  desk.Show(R"({"id":5,"state":2,"mode":2,"watcher":3,)"
            R"("myPlayer":{"id":11,"name":"Lan","side":0,"nScore":1750,"avatar":4},)"
            R"("oppPlayer":{"id":22,"name":"Mei","side":1,"nScore":2600,"avatar":6}})");
  ASSERT_NE(GameBoard::Ins, nullptr);
  GameBoard::Ins->OnMenuClick();
  t.world().Advance(0.3);
  ASSERT_TRUE(GameBoard::Ins->menuBox->activeInHierarchy());
  ExpectPicture(t.world(), "table_menu_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// A server desk after an opponent sat down and got ready: both seats drawn from the desk, the
// local player's get-ready countdown running.
TEST_P(TableScreens, AnOnlineDeskWithBothSeats) {
  const rt::test::ScreenSize screen = GetParam();
  DeskTable desk(screen);
  TableFixture& t = desk.t;
  desk.Show(R"({"id":5,"state":1,"mode":2,"watcher":0,)"
            R"("myPlayer":{"id":11,"name":"Lan","side":0,"rScore":1750,"avatar":4}})");
  for (auto [action, params] :
       {std::pair{"Desk.OnPlayerJoin",
                  R"({"player":{"id":22,"name":"Mei","side":1,"nScore":2600,"avatar":6}})"},
        {"Desk.OnPlayerChangeReady", R"({"ready":true})"}}) {
    ASSERT_TRUE(Deliver(desk.router, action, params)) << action;
  }
  t.world().Advance(1.05);
  ASSERT_EQ(GameBoard::Ins->TopSeat()->nickname->text(), "Mei");
  ASSERT_TRUE(GameBoard::Ins->BottomSeat()->readyTimerNode->activeInHierarchy());
  ExpectPicture(t.world(), "table_desk_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// A stall desk as its owner sees it once the stake is set: the desk's title, the watchers
// and the button that sends the opponent away.
TEST_P(TableScreens, AStallDeskForItsOwner) {
  const rt::test::ScreenSize screen = GetParam();
  DeskTable desk(screen);
  TableFixture& t = desk.t;
  auto stall = std::make_shared<StallDeskInfo>(
      JObject::Parse(R"({"index":1,"id":7,"stallId":3,"validTime":0,"coin":50,"owner":11,)"
                     R"("totalTime":600,"stepTime":60,"countDown":30,"stepAdd":0})"));
  stall->DeskInfo = std::make_shared<DeskInfo>(
      JObject::Parse(R"({"id":5,"state":1,"mode":7,"watcher":3,)"
                     R"("myPlayer":{"id":11,"name":"Lan","side":0,"online":true,"avatar":4},)"
                     R"("oppPlayer":{"id":22,"name":"Mei","side":1,"online":true,"avatar":6}})"));
  desk.Show(GameInfo::StallGame(stall), stall->DeskInfo);
  ASSERT_NE(StallStakeDialog::Ins, nullptr);
  ZUI::ModMenu::Ins->BackTo(GameBoard::Group, true);
  t.world().Advance(0.5);
  ASSERT_TRUE(GameBoard::Ins->kickingBtn->activeInHierarchy());
  ExpectPicture(t.world(), "table_stall_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// The local result dialog over a lost engine game, its reward counted.
TEST_P(TableScreens, TheLocalResultDialog) {
  const rt::test::ScreenSize screen = GetParam();
  TableFixture t(screen, TableFixture::Where::MenuScene);
  Client::Ins()->Config->SupportIAA = true;
  FakeGameServer server;
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  t.chess().State = GameState::End;
  t.chess().WinSide = 1;
  t.chess().Result = GameResult::Timeout;
  CChess::EvtGameEnd.Trigger();
  FakeGameServer::Succeed(server.Take(), R"({"id":10,"amount":1050,"change":50})");
  t.world().Advance(1.5);
  ExpectPicture(t.world(), "result_local_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

// The online result dialog after a won coin game: both cells, the coins and the offers.
TEST_P(TableScreens, TheOnlineResultDialog) {
  const rt::test::ScreenSize screen = GetParam();
  DeskTable desk(screen);
  TableFixture& t = desk.t;
  Client::Ins()->Config->SupportIAA = true;
  FakeGameServer server;
  desk.Show(R"({"id":5,"state":1,"mode":2,"watcher":0,)"
            R"("myPlayer":{"id":11,"name":"Lan","side":0,"nScore":1750,"avatar":4},)"
            R"("oppPlayer":{"id":22,"name":"Mei","side":1,"nScore":2600,"avatar":6}})");
  RPCRouter& router = desk.router;
  router.Get("Desk.OnStart")(Incoming("Desk.OnStart", R"({"coin":1000,"side":0,"recordID":9})"));
  t.world().Step();
  router.Get("Game.OnFinish")(Incoming(
      "Game.OnFinish",
      R"({"result":1,"winner":0,"scoreChange":[12,-12],"coinChange":[[1300,1000,300],[700,1000,-300]]})"));
  t.world().Advance(2.0);
  ExpectPicture(t.world(), "result_online_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, TableScreens,
                         ::testing::Values(rt::test::ScreenSize{1080, 1920},
                                           rt::test::ScreenSize{1920, 1080}));

}  // namespace
}  // namespace xq::testing
