// The set-up of a game per mode, the server's desk and seat records and the per-mode hooks.
#include "table/game/game_types.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "framework/json/jtoken.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/testing/test_world.h"
#include "table/game/game_event_state.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

JObjectPtr Json(std::string_view text) {
  return JObject::Parse(text);
}

// Factories such as LocalAi read stored preferences, so each test gets its own keys and world.
class GameSetUp : public ::testing::Test {
 protected:
  // Members are built in the order they stand and destroyed in reverse, so the keys are in place
  // before the world starts and stay until it is gone. Keep this order.
  const test::InstalledTestKeys keys_;
  rt::test::World world_;
};

struct Expected {
  // The side the user plays, then the engine's search depth for side 0 and for side 1. A depth of
  // 0 marks a side that the engine does not play, as in LocalPvp; a replay has -1 for both.
  int side, depth0, depth1;
};

void ExpectSides(const GameInfo& info, Expected e) {
  EXPECT_EQ(info.MySide, e.side);
  EXPECT_EQ(info.AiDepth0, e.depth0);
  EXPECT_EQ(info.AiDepth1, e.depth1);
}

// With no "AiFirst" stored, the user is side 0 and the engine's depth 3 goes to side 1. With it
// stored as true the two swap: side 1 for the user, {3, 0} for the depths.
TEST_F(GameSetUp, LocalAiPutsTheEngineOnTheOtherSide) {
  PlayerInfo opp;
  opp.ID = 42;
  GameInfo second = GameInfo::LocalAi(3, opp);
  ExpectSides(second, {0, 0, 3});
  EXPECT_EQ(second.OppPlayer.ID, 42);
  EXPECT_FALSE(second.GetTimeOption());

  // The preference is read when LocalAi is called, so the game built next follows it.
  PlayerPrefsAES::SetBool("AiFirst", true);
  ExpectSides(GameInfo::LocalAi(3, opp), {1, 3, 0});
}

TEST_F(GameSetUp, EachFactoryGivesItsModesSides) {
  auto level = std::make_shared<CChessRecord>("", std::nullopt, GameResult::None, -1);
  const GameInfo pvp = GameInfo::LocalPvp();
  ExpectSides(pvp, {0, 0, 0});
  EXPECT_TRUE(pvp.FlipOpponent);
  for (const GameInfo& endGame :
       {GameInfo::LocalEndGame(level, true), GameInfo::DailyEndGame(level, false)}) {
    // Both end-game factories set the engine to depth 5 on side 1, and the flag passed as second
    // argument makes no difference to that.
    ExpectSides(endGame, {0, 0, 5});
    EXPECT_EQ(endGame.Record, level);
  }
  EXPECT_EQ(GameInfo::LocalEndGame(level, true).Mode, GameMode::LocalEndGame);
  EXPECT_TRUE(GameInfo::LocalEndGame(level, true).FromShare);
  EXPECT_EQ(GameInfo::DailyEndGame(level, false).Mode, GameMode::DailyEndGame);

  const GameInfo replay = GameInfo::ViewRecord(level, PlayerInfo(), PlayerInfo(), true);
  ExpectSides(replay, {0, -1, -1});
  EXPECT_EQ(replay.Collect, true);
}

TEST_F(GameSetUp, OnlineGamesTakeTheirModesClock) {
  // A clock lists total time, step time, count-down and step addition, in that order: {300, 30,
  // 30, 0} is 300 in total, 30 a step, a count-down of 30 and nothing added. Only the Rank row is
  // ready by itself.
  const struct {
    OnlineGameMode mode;
    TimeOption clock;
    bool autoReady;
  } cases[] = {
      {OnlineGameMode::Rank, {1200, 90, 30, 0}, true},
      {OnlineGameMode::Normal5, {300, 30, 30, 0}, false},
      {OnlineGameMode::Normal10, {600, 60, 30, 0}, false},
      {OnlineGameMode::SeasonMatch, {1200, 90, 30, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(OnlineGameModeName(c.mode));
    const GameInfo info = GameInfo::OnlinePvp(c.mode);
    EXPECT_EQ(info.Mode, GameMode::OnlinePvp);
    EXPECT_EQ(info.GetTimeOption(), c.clock);
    EXPECT_EQ(info.AutoReady, c.autoReady);
  }
  const GameInfo battle = GameInfo::OnlineBattle();
  EXPECT_EQ(battle.GetTimeOption(), TimeOption::Preset(OnlineGameMode::Friend));
  EXPECT_TRUE(battle.AutoReady);
  // A stall game's clock belongs to its desk, so OnlinePvp refuses that mode with an exception
  // instead of giving it some preset.
  EXPECT_THROW(GameInfo::OnlinePvp(OnlineGameMode::StallGame), std::logic_error);
}

// A desk whose clock the test can change after the game has been set up.
class FakeStallDesk : public StallDesk {
 public:
  TimeOption clock{900, 60, 20, 0};
  TimeOption DeskTimeOption() const override { return clock; }
};

TEST_F(GameSetUp, AStallGameReadsItsDesksClockAtEveryUse) {
  auto desk = std::make_shared<FakeStallDesk>();
  const GameInfo info = GameInfo::StallGame(desk);
  EXPECT_EQ(info.Mode, GameMode::StallGame);
  EXPECT_EQ(info.GetTimeOption(), desk->clock);
  // The change comes after the GameInfo was made. A clock copied by the factory would still give a
  // step time of 60 here.
  desk->clock.StepTime = 120;
  EXPECT_EQ(info.GetTimeOption()->StepTime, 120);
}

TEST_F(GameSetUp, ShowHintIsOnUntilTurnedOff) {
  EXPECT_TRUE(GameInfo::ShowHint());
  GameInfo::SetShowHint(false);
  EXPECT_FALSE(GameInfo::ShowHint());
}

// Absent keys leave the seats and the move list unset, not empty or zeroed. The winner defaults to
// -1 because 0 is a valid side and would read as a win.
TEST(DeskRecords, ADeskWithOnlyItsRequiredKeys) {
  const DeskInfo desk(Json(R"({"id":7,"state":1,"mode":2,"watcher":0})"));
  EXPECT_EQ(desk.id, 7);
  EXPECT_EQ(desk.state, GameState::Prepare);
  EXPECT_EQ(desk.mode, OnlineGameMode::Normal5);
  EXPECT_FALSE(desk.myPlayer);
  EXPECT_FALSE(desk.oppPlayer);
  EXPECT_FALSE(desk.moveList);
  EXPECT_TRUE(desk.watcherInfo.empty());
  EXPECT_EQ(desk.result, GameResult::None);
  EXPECT_EQ(desk.winner, -1);
  EXPECT_EQ(desk.recordID, 0);
}

TEST(DeskRecords, AFullDeskAndAProfileOnlySeat) {
  // The second seat has no side, ready, online or time keys: those fields must fall back to 0 or
  // false rather than throw, unlike the desk's own required keys.
  const DeskInfo desk(Json(R"({"id":3,"state":2,"mode":1,"watcher":4,"moveList":[4660,13398],
      "myPlayer":{"id":5,"name":"甲","side":1,"ready":true,"online":true,"timeUsed":61,"stepUsed":900},
      "oppPlayer":{"id":6,"name":"乙","rScore":1500},
      "watcherInfo":[{"id":9}],"result":1,"winner":0,"recordID":77})"));
  EXPECT_EQ(desk.moveList, (std::vector<int>{4660, 13398}));
  // The lines below dereference both seats, so the test must stop here if one is unset.
  ASSERT_TRUE(desk.myPlayer && desk.oppPlayer);
  EXPECT_EQ(desk.myPlayer->Side, 1);
  EXPECT_TRUE(desk.myPlayer->Online);
  EXPECT_EQ(desk.myPlayer->TimeUsed, 61);
  EXPECT_EQ(desk.myPlayer->StepUsed, 900);
  EXPECT_EQ(desk.oppPlayer->Name, "乙");
  EXPECT_EQ(desk.oppPlayer->RScore, 1500);
  EXPECT_FALSE(desk.oppPlayer->Online);
  EXPECT_FALSE(desk.oppPlayer->Ready);
  EXPECT_EQ(desk.oppPlayer->TimeUsed, 0);
  EXPECT_EQ(desk.oppPlayer->Side, 0);
  ASSERT_EQ(desk.watcherInfo.size(), 1u);
  EXPECT_EQ(desk.watcherInfo[0].ID, 9);
  EXPECT_EQ(desk.result, GameResult::Mate);
  EXPECT_EQ(desk.winner, 0);
  EXPECT_EQ(desk.recordID, 77);
}

// In turn: no mode, an id written as a string, no watcher. A numeric string is not converted.
TEST(DeskRecords, AMissingOrWronglyTypedRequiredKeyThrows) {
  for (const char* text :
       {R"({"id":7,"state":1,"watcher":0})", R"({"id":"7","state":1,"mode":2,"watcher":0})",
        R"({"id":7,"state":1,"mode":2})"}) {
    SCOPED_TRACE(text);
    EXPECT_ANY_THROW(DeskInfo{Json(text)});
  }
  EXPECT_ANY_THROW(
      TimeOption(Json(R"({"totalTime":600,"stepTime":60,"countDown":30,"stepAdd":"0"})")));
  EXPECT_ANY_THROW(TimeOption(Json(R"({"totalTime":600,"stepTime":60,"countDown":30})")));
}

TEST(DeskRecords, AClockSettingReadsBackItsJson) {
  const TimeOption option(600, 60, 30, 5);
  EXPECT_EQ(TimeOption(option.ToJson()), option);
  // Comparing the text fixes the key names and their order as well as the values.
  EXPECT_EQ(option.ToJson()->ToString(),
            R"({"totalTime":600,"stepTime":60,"countDown":30,"stepAdd":5})");
}

TEST(GameHooks, EachModeGetsItsVariant) {
  const struct {
    GameMode mode;
    const std::type_info& variant;
  } cases[] = {
      {GameMode::LocalAi, typeid(LocalGameEventState)},
      {GameMode::LocalPvp, typeid(LocalGameEventState)},
      {GameMode::LocalEndGame, typeid(EndGameEventState)},
      {GameMode::DailyEndGame, typeid(EndGameEventState)},
      {GameMode::OnlinePvp, typeid(GameEventState)},
      {GameMode::ViewRecord, typeid(GameEventState)},
      {GameMode::StallGame, typeid(GameEventState)},
      {GameMode::DailyEndGameSnapShot, typeid(GameEventState)},
  };
  for (const auto& c : cases) {
    std::unique_ptr<GameEventState> hooks = MakeGameEventState(c.mode);
    // typeid of the dereferenced pointer gives the object's dynamic type and matches it exactly,
    // so a derived variant returned for an online mode fails too. The mode's number is printed
    // because the enum has no text of its own here.
    EXPECT_EQ(typeid(*hooks), c.variant) << static_cast<int>(c.mode);
  }
}

}  // namespace
}  // namespace xq
