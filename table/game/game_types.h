#pragma once
// The value types of one game at the table and of the server's desks: modes, states,
// results, clock settings, desks and seats, records and the set-up of one game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/player/player_info.h"
#include "framework/json/jtoken.h"

namespace xq {

enum class GameMode {
  LocalAi = 0,
  LocalPvp = 1,
  LocalEndGame = 2,
  OnlinePvp = 3,
  ViewRecord = 4,
  DailyEndGame = 5,
  StallGame = 6,
  DailyEndGameSnapShot = 99
};

enum class GameResult { None = 0, Mate = 1, Draw = 2, Timeout = 3, GiveUp = 4, Leave = 5 };

enum class GameState { Prepare = 1, Playing = 2, End = 3 };

// The kind of an online desk.
enum class OnlineGameMode {
  Rank = 1,
  Normal5 = 2,
  Normal10 = 3,
  Normal20 = 4,
  Friend = 5,
  SeasonMatch = 6,
  StallGame = 7
};

// The member name ("Rank", "Normal5", ...), or the decimal text of a value without one.
std::string OnlineGameModeName(OnlineGameMode mode);

// A clock setting, in seconds.
struct TimeOption {
  int64_t TotalTime = 0;
  int64_t StepTime = 0;
  int64_t CountDown = 0;
  int64_t StepAdd = 0;

  TimeOption() = default;
  TimeOption(int64_t totalTime, int64_t stepTime, int64_t countDown, int64_t stepAdd)
      : TotalTime(totalTime), StepTime(stepTime), CountDown(countDown), StepAdd(stepAdd) {}
  // All four keys are required integers; a missing or wrongly typed one throws.
  explicit TimeOption(const JObjectPtr& json);

  JObjectPtr ToJson() const;
  friend bool operator==(const TimeOption&, const TimeOption&) = default;

  // The preset of an online mode, in their fixed order; none for a mode without one.
  static std::optional<TimeOption> Preset(OnlineGameMode mode);
  static const std::vector<std::pair<OnlineGameMode, TimeOption>>& presets();
};

// A desk seat: the profile plus the seat's state. Every seat key is optional.
class DeskPlayerInfo : public PlayerInfo {
 public:
  int Side = 0;
  bool Ready = false;
  bool Online = false;
  bool Robot = false;
  int Score = 0;
  int Coin = 0;
  int TimeUsed = 0;  // total seconds used on the clock
  int StepUsed = 0;  // milliseconds already used in the running move

  explicit DeskPlayerInfo(const JObjectPtr& json);
};

// One server desk. "id", "state", "mode" and "watcher" are required: a missing or wrongly
// typed one throws.
class DeskInfo {
 public:
  int id = 0;
  GameState state = GameState::Prepare;
  OnlineGameMode mode = OnlineGameMode::Rank;
  int watcher = 0;
  std::shared_ptr<DeskPlayerInfo> myPlayer;
  std::shared_ptr<DeskPlayerInfo> oppPlayer;
  std::optional<std::vector<int>> moveList;
  std::vector<PlayerInfo> watcherInfo;
  GameResult result = GameResult::None;
  int winner = -1;
  int recordID = 0;

  explicit DeskInfo(const JObjectPtr& json);
};

// A game record that the table can replay and that endgame puzzles extend.
class CChessRecord {
 public:
  std::string FEN;  // empty: the standard start position
  std::optional<std::vector<int>> MoveList;
  GameResult Result = GameResult::None;
  int Winner = -1;
  int RecordID = 0;

  CChessRecord() = default;
  CChessRecord(std::string fen, std::optional<std::vector<int>> moveList, GameResult result,
               int winner)
      : FEN(std::move(fen)), MoveList(std::move(moveList)), Result(result), Winner(winner) {}
  virtual ~CChessRecord() = default;

  // The record's move after the moves made on the table, while the game follows the record.
  virtual std::optional<int> NextMove();
  // Every move made on the table so far is the record's move at the same place.
  virtual bool CheckInMove();
};

// What the table reads of a stall desk; the chess stall implements it.
class StallDesk {
 public:
  virtual ~StallDesk() = default;
  // The desk's own clock setting, read at every use (the owner may change it).
  virtual TimeOption DeskTimeOption() const = 0;
};

// The set-up of one game, made by one factory per mode.
class GameInfo {
 public:
  GameMode Mode = GameMode::LocalAi;
  int MySide = 0;
  int AiDepth0 = 0;
  int AiDepth1 = 0;
  bool FlipOpponent = false;
  PlayerInfo MyPlayer;
  PlayerInfo OppPlayer;
  std::shared_ptr<const StallDesk> StallDeskInfo;
  std::shared_ptr<CChessRecord> Record;
  bool AutoReady = false;
  bool FromShare = false;
  std::optional<bool> Collect;

  // The stall desk's setting when there is one, else the stored one; none for local games.
  std::optional<TimeOption> GetTimeOption() const;
  void SetTimeOption(std::optional<TimeOption> option) { timeOption_ = std::move(option); }

  // The stored preference "ShowHint" (default true).
  static bool ShowHint();
  static void SetShowHint(bool show);

  static GameInfo LocalAi(int aiDepth, PlayerInfo oppPlayer);
  static GameInfo LocalPvp();
  static GameInfo LocalEndGame(std::shared_ptr<CChessRecord> level, bool fromShare);
  static GameInfo DailyEndGame(std::shared_ptr<CChessRecord> level, bool fromShare);
  // Only the modes with a clock preset; any other throws std::logic_error.
  static GameInfo OnlinePvp(OnlineGameMode mode);
  static GameInfo OnlineBattle();
  static GameInfo StallGame(std::shared_ptr<const StallDesk> desk);
  static GameInfo ViewRecord(std::shared_ptr<CChessRecord> record, PlayerInfo myPlayer,
                             PlayerInfo oppPlayer, std::optional<bool> collect);

 private:
  std::optional<TimeOption> timeOption_;
};

}  // namespace xq
