/*
 * Builds the data that describes a game: clock settings, the desk state read from server JSON, and
 * one GameInfo factory for each way to start a game. The factories set just the fields that differ
 * from the defaults. GetTimeOption later decides which clock setting applies, with a stall desk
 * taking precedence over the preset stored by OnlinePvp.
 */
#include "table/game/game_types.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "framework/storage/player_prefs_aes.h"

namespace xq {

namespace {

constexpr std::string_view kShowHintKey = "ShowHint";
constexpr std::string_view kAiFirstKey = "AiFirst";

// A token that is not an array gives no list at all, which stays distinct from an empty list of
// moves.
std::optional<std::vector<int>> IntList(const JTokenPtr& token) {
  if (!token->GetArray()) return std::nullopt;
  std::vector<int> out;
  for (const JTokenPtr& mv : token->AsArray()) out.push_back(mv->AsInt());
  return out;
}

}  // namespace

std::string OnlineGameModeName(OnlineGameMode mode) {
  switch (mode) {
    case OnlineGameMode::Rank:
      return "Rank";
    case OnlineGameMode::Normal5:
      return "Normal5";
    case OnlineGameMode::Normal10:
      return "Normal10";
    case OnlineGameMode::Normal20:
      return "Normal20";
    case OnlineGameMode::Friend:
      return "Friend";
    case OnlineGameMode::SeasonMatch:
      return "SeasonMatch";
    case OnlineGameMode::StallGame:
      return "StallGame";
  }
  // Reached by numbers outside the enum, which DeskInfo can produce by casting the server's value;
  // they are named by their number.
  return std::to_string(static_cast<int>(mode));
}

TimeOption::TimeOption(const JObjectPtr& json)
    : TotalTime(json["totalTime"]->AsLong()),
      StepTime(json["stepTime"]->AsLong()),
      CountDown(json["countDown"]->AsLong()),
      StepAdd(json["stepAdd"]->AsLong()) {}

JObjectPtr TimeOption::ToJson() const {
  JObjectPtr out = JObject::New();
  out->Add("totalTime", TotalTime);
  out->Add("stepTime", StepTime);
  out->Add("countDown", CountDown);
  out->Add("stepAdd", StepAdd);
  return out;
}

// The values run in the order total, step, countdown, step add, in seconds. StallGame has no row,
// so Preset returns nothing for it.
const std::vector<std::pair<OnlineGameMode, TimeOption>>& TimeOption::presets() {
  static const std::vector<std::pair<OnlineGameMode, TimeOption>> table = {
      {OnlineGameMode::Friend, {1200, 90, 30, 0}},
      {OnlineGameMode::Rank, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal20, {1200, 90, 30, 0}},
      {OnlineGameMode::Normal10, {600, 60, 30, 0}},
      {OnlineGameMode::Normal5, {300, 30, 30, 0}},
      {OnlineGameMode::SeasonMatch, {1200, 90, 30, 0}},
  };
  return table;
}

std::optional<TimeOption> TimeOption::Preset(OnlineGameMode mode) {
  for (const auto& [m, option] : presets())
    if (m == mode) return option;
  return std::nullopt;
}

DeskPlayerInfo::DeskPlayerInfo(const JObjectPtr& json)
    : PlayerInfo(json),
      Side(json["side"]->OptInt(0)),
      Ready(json["ready"]->OptBool(false)),
      Online(json["online"]->OptBool(false)),
      Robot(json["robot"]->OptBool(false)),
      Score(json["score"]->OptInt(0)),
      Coin(json["coin"]->OptInt(0)),
      TimeUsed(json["timeUsed"]->OptInt(0)),
      StepUsed(json["stepUsed"]->OptInt(0)) {}

// A missing winner becomes -1, because 0 is a valid side. A seat missing from the JSON leaves its
// pointer null.
DeskInfo::DeskInfo(const JObjectPtr& json)
    : id(json["id"]->AsInt()),
      state(static_cast<GameState>(json["state"]->AsInt())),
      mode(static_cast<OnlineGameMode>(json["mode"]->AsInt())),
      watcher(json["watcher"]->AsInt()),
      moveList(IntList(json["moveList"])),
      result(static_cast<GameResult>(json["result"]->OptInt(0))),
      winner(json["winner"]->OptInt(-1)),
      recordID(json["recordID"]->OptInt(0)) {
  if (JObjectPtr seat = json["myPlayer"]->GetObject())
    myPlayer = std::make_shared<DeskPlayerInfo>(seat);
  if (JObjectPtr seat = json["oppPlayer"]->GetObject())
    oppPlayer = std::make_shared<DeskPlayerInfo>(seat);
  for (const JTokenPtr& p : json["watcherInfo"]->OptArray())
    watcherInfo.emplace_back(p->AsObject());
}

std::optional<TimeOption> GameInfo::GetTimeOption() const {
  // The desk is asked on every call and its answer is final: when it has no setting, the stored
  // one is not used instead.
  if (StallDeskInfo) return StallDeskInfo->DeskTimeOption();
  return timeOption_;
}

bool GameInfo::ShowHint() {
  return PlayerPrefsAES::GetBool(kShowHintKey, true);
}

void GameInfo::SetShowHint(bool show) {
  PlayerPrefsAES::SetBool(kShowHintKey, show);
}

GameInfo GameInfo::LocalAi(int aiDepth, PlayerInfo oppPlayer) {
  GameInfo info;
  info.Mode = GameMode::LocalAi;
  // The stored choice decides the seats: with the engine first, the person takes side 1 and the
  // depth goes to side 0; otherwise the depth goes to side 1.
  const bool aiFirst = PlayerPrefsAES::GetBool(kAiFirstKey, false);
  info.MySide = aiFirst ? 1 : 0;
  (aiFirst ? info.AiDepth0 : info.AiDepth1) = aiDepth;
  info.OppPlayer = std::move(oppPlayer);
  return info;
}

GameInfo GameInfo::LocalPvp() {
  GameInfo info;
  info.Mode = GameMode::LocalPvp;
  // Makes the captured pieces and slots in side 1's tray turn by 180 degrees.
  info.FlipOpponent = true;
  return info;
}

GameInfo GameInfo::LocalEndGame(std::shared_ptr<CChessRecord> level, bool fromShare) {
  GameInfo info;
  info.Mode = GameMode::LocalEndGame;
  // The engine plays side 1 at depth 5.
  info.AiDepth1 = 5;
  info.Record = std::move(level);
  info.FromShare = fromShare;
  return info;
}

GameInfo GameInfo::DailyEndGame(std::shared_ptr<CChessRecord> level, bool fromShare) {
  // Differs from a local endgame in the mode alone, so changes to LocalEndGame carry over.
  GameInfo info = LocalEndGame(std::move(level), fromShare);
  info.Mode = GameMode::DailyEndGame;
  return info;
}

GameInfo GameInfo::OnlinePvp(OnlineGameMode mode) {
  std::optional<TimeOption> preset = TimeOption::Preset(mode);
  // A mode without a preset, such as StallGame, throws here rather than starting a game without a
  // clock.
  if (!preset)
    throw std::logic_error("GameInfo::OnlinePvp: no clock preset for " + OnlineGameModeName(mode));
  GameInfo info;
  info.Mode = GameMode::OnlinePvp;
  info.timeOption_ = preset;
  info.AutoReady = mode == OnlineGameMode::Rank;
  return info;
}

GameInfo GameInfo::OnlineBattle() {
  // Takes the Friend clock of 1200 s in total and 90 s a step, then turns on AutoReady, which
  // OnlinePvp sets just for Rank.
  GameInfo info = OnlinePvp(OnlineGameMode::Friend);
  info.AutoReady = true;
  return info;
}

GameInfo GameInfo::StallGame(std::shared_ptr<const StallDesk> desk) {
  GameInfo info;
  info.Mode = GameMode::StallGame;
  // No preset is stored, because GetTimeOption reads the clock from the desk.
  info.StallDeskInfo = std::move(desk);
  return info;
}

GameInfo GameInfo::ViewRecord(std::shared_ptr<CChessRecord> record, PlayerInfo myPlayer,
                              PlayerInfo oppPlayer, std::optional<bool> collect) {
  GameInfo info;
  info.Mode = GameMode::ViewRecord;
  // A depth of -1 on both sides means that neither the engine nor a person at this device moves.
  info.AiDepth0 = info.AiDepth1 = -1;
  info.MyPlayer = std::move(myPlayer);
  info.OppPlayer = std::move(oppPlayer);
  info.Record = std::move(record);
  // Stays empty when the caller passes no value, which is distinct from false.
  info.Collect = collect;
  return info;
}

}  // namespace xq
