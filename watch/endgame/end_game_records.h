#pragma once
// The reply records of the daily endgame: the result of a solved or failed day's game, and the
// rows of the day and total rankings. Each reads its reply object with the raising accessors,
// so a reply lacking a required key throws and builds nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "core/player/player_info.h"
#include "framework/json/jtoken.h"

namespace xq {

struct EndGameSuccessResultInfo {
  int Rank = 0;
  int Pct = 0;
  bool FirstToday = false;

  EndGameSuccessResultInfo() = default;
  explicit EndGameSuccessResultInfo(const JObjectPtr& reply);
  std::string ToString() const;
};

struct EndGameFailResultInfo {
  int Pct = 0;
  int PassCount = 0;  // friends who solved it

  EndGameFailResultInfo() = default;
  explicit EndGameFailResultInfo(const JObjectPtr& reply);
  std::string ToString() const;
};

struct TimeRankPlayerInfo {
  xq::PlayerInfo PlayerInfo;
  int Rank = 0;           // 0 or less: not ranked
  int64_t SpendTime = 0;  // 100-ns ticks
  bool Finish = false;

  // The local player's row from "my", whose keys are all optional.
  static TimeRankPlayerInfo Mine(const JObjectPtr& my);
  // A row of "list", carrying its own player record.
  static TimeRankPlayerInfo FromList(const JObjectPtr& row);
  std::string ToString() const;
};

struct TimeRankInfo {
  int64_t Date = 0;  // Unix seconds of the day's start
  TimeRankPlayerInfo myTimeRankInfo;
  std::vector<TimeRankPlayerInfo> TimeRankPlayerInfoList;

  explicit TimeRankInfo(const JObjectPtr& day);
};

struct TotalRankPlayerInfo {
  xq::PlayerInfo PlayerInfo;
  int Rank = 0;
  int Likes = 0;
  int MaxEndGameWin = 0;  // the longest run of solved days
  bool Liked = false;

  static TotalRankPlayerInfo Mine(const JObjectPtr& me);
  static TotalRankPlayerInfo FromList(const JObjectPtr& row);
};

// The local player's own record, none without a client.
PlayerInfo LocalPlayerInfo();

}  // namespace xq
