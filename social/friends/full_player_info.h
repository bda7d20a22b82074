#pragma once
// A player's full public profile as the server sends it (player cards, friend and follow
// lists, searches), with the rates shown from its counts.

#include "core/player/player_info.h"
#include "framework/json/jtoken.h"

namespace xq {

class FullPlayerInfo : public PlayerInfo {
 public:
  int Win = 0;
  int Lose = 0;
  int Draw = 0;
  int Escape = 0;
  int RankIndex = 0;  // below 1: none
  int EndGame = 0;
  int Fans = 0;
  int ReceivedCoin = 0;
  bool Status = false;
  int DeskID = -1;  // above 0: at a game
  bool Friend = false;
  bool Follow = false;

  FullPlayerInfo() = default;
  // A missing key or a value of another kind gives the default.
  explicit FullPlayerInfo(const JObjectPtr& json);

  int TotalGame() const { return Win + Lose + Draw; }
  // Whole percentages of the finished games, rounded down; 0 without games. Escapes are not
  // games, so their rate can pass 100.
  float WinRate() const;
  int EscapeRate() const;
};

}  // namespace xq
