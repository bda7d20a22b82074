#include "table/board/game_board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/json/jobject.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/text.h"
#include "table/board/local_game_launcher.h"
#include "table/game/chess_player.h"
#include "table/game/table_services.h"
#include "tests/table/table_screen_fixture.h"

namespace xq::testing {
namespace {

// The table on the menu scene, with the services it calls recorded.
class GameBoardTest : public ::testing::Test {
 protected:
  GameBoardTest() {
    TableServices::ShowInterstitial = [this](const std::string& placement) {
      adverts.push_back(placement);
    };
    TableServices::TipCardCount = [this] { return cards; };
    TableServices::UseTipCard = [this](std::function<void(bool)> done) {
      ++used;
      --cards;
      done(true);
    };
  }
  ~GameBoardTest() override {
    TableServices::ShowInterstitial = nullptr;
    TableServices::TipCardCount = nullptr;
    TableServices::UseTipCard = nullptr;
    TableServices::Request = nullptr;
    TableServices::NextLevel = nullptr;
    TableServices::ShowChapter = nullptr;
    TvMode::SetSource(nullptr);
  }

  rt::GameObject* Table() const { return GameBoard::Ins ? GameBoard::Ins->gameObject() : nullptr; }
  std::string HintBadge() const {
    rt::GameObject* table = Table();
    rt::RectTransform* count =
        table ? table->transform().Find("btnGroup/hitBtn/hintRedPoint/Count") : nullptr;
    auto* text = count ? count->gameObject()->GetComponent<rt::Text>() : nullptr;
    return text ? text->text() : "";
  }
  std::string Dialog() { return t.world().Dump("Canvas/ModMenu"); }
  // The stack's groups share a name, so the dialog's button is pressed where it is found.
  void ClickDialog(const char* button) {
    rt::RectTransform* found = t.world().Find("Canvas/ModMenu")->transform().FindDeep(button);
    ASSERT_NE(found, nullptr) << button;
    t.world().ClickRaw(found->gameObject());
    t.world().Step();
  }

  TableFixture t{{}, TableFixture::Where::MenuScene};
  std::vector<std::string> adverts;
  int cards = 2, used = 0;
};

TEST_F(GameBoardTest, ShowOpensTheTableAndASecondShowReplacesIt) {
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_TRUE(GameBoard::isOpen);
  rt::GameObject* first = Table();
  EXPECT_EQ(CChess::Ins->State, GameState::Playing);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 1);
  EXPECT_EQ(HintBadge(), "2");
  t.Play(Sq("h2"), Sq("e2"));
  ASSERT_EQ(CChess::Ins->TotalMoves(), 2);

  GameBoard::Show(GameInfo::LocalPvp());
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_NE(Table(), first);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 0);
}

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

TEST_F(GameBoardTest, TheLauncherOpensALocalGameAndTheStepLabelCountsFullMoves) {
  rt::GameObject* button = rt::GameObject::Create("Launcher");
  auto* launcher = button->AddComponent<LocalGameLauncher>();
  launcher->aiDepth = 2;
  launcher->OpenLocalAi();
  t.world().Step();
  ASSERT_NE(GameBoard::Ins, nullptr);
  EXPECT_EQ(CChess::Ins->PlayerOf(1)->AiDepth, 2);
  launcher->OpenLocalPvp();
  t.world().Step();
  const std::vector<std::pair<std::pair<const char*, const char*>, const char*>> line = {
      {{"h2", "e2"}, "1"}, {{"h9", "g7"}, "1"}, {{"h0", "g2"}, "2"}};
  for (const auto& [move, steps] : line) {
    t.Play(Sq(move.first), Sq(move.second));
    EXPECT_EQ(GameBoard::Ins->step->text(), steps);
  }
  constexpr int64_t kBegin = 1'800'000'000;
  GameBoard::Ins->start = kBegin * rt::WallClock::kTicksPerSecond;
  t.world().SetUnixTime(kBegin + 65 * 60 + 7);
  t.world().Step();
  EXPECT_EQ(GameBoard::Ins->time->text(), "65:07");
}

TEST_F(GameBoardTest, ARecordIsCollectedUncollectedAndSharedByItsId) {
  std::vector<std::string> sent;
  bool accept = true;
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
  EXPECT_THAT(sent, ::testing::ElementsAre("Record.Collect 77", "Record.CancelCollect 77",
                                           "Record.CancelCollect 77", "Record.Share 77"));
}

TEST_F(GameBoardTest, TheNextLevelRestartsOnItAndAfterTheLastTheChapterShows) {
  auto first = std::make_shared<CChessRecord>(
      "4k4/9/4P4/9/9/9/9/9/9/R3K4 w", std::vector<int>{Mv("a0", "a9")}, GameResult::Mate, 0);
  auto last = std::make_shared<CChessRecord>("3k5/9/9/9/9/9/9/9/4R4/4K4 w",
                                             std::vector<int>{Mv("e1", "d1")}, GameResult::Mate, 0);
  int chapters = 0;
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
  GameBoard::Ins->OnNextLevelClick();
  t.world().Advance(0.6);
  EXPECT_EQ(chapters, 1);
  EXPECT_EQ(CChess::Ins->GameInfo()->Record, last);
}

TEST(GameBoardLabels, ElapsedTime) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00"}, {65 * 60 + 7, "65:07"}, {100 * 60, "100:00"}, {59, "00:59"}};
  for (auto [seconds, text] : cases)
    EXPECT_EQ(GameBoard::ElapsedText(seconds * rt::WallClock::kTicksPerSecond), text) << seconds;
}

TEST_F(GameBoardTest, RestartAsksInAnEngineGameButNotInAnEndgame) {
  GameBoard::Show(GameInfo::LocalAi(1, {}));
  t.world().Step();
  t.Play(Sq("h2"), Sq("e2"));
  ASSERT_EQ(CChess::Ins->TotalMoves(), 2);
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
  GameBoard::Ins->OnHintClick();
  t.world().Advance(1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CChess::Ins->Result, GameResult::Mate);
  EXPECT_EQ(HintBadge(), "1");

  GameBoard::Ins->OnHintClick();  // the record has no next move
  t.world().Step();
  EXPECT_EQ(used, 1);
  EXPECT_THAT(t.world().Dump("TipCanvas"), ::testing::HasSubstr("当前局面没有提示"));

  cards = 0;
  CChess::Ins->UndoLastMove();
  t.world().Advance(1);
  GameBoard::Ins->OnHintClick();  // no card: no move
  t.world().Advance(1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(CChess::Ins->TotalMoves(), 0);
}

}  // namespace
}  // namespace xq::testing
