/*
 * Answers who sits where at a desk and turns the desk into JSON for its players, its watchers and
 * the watch list. Seat and side are separate numbers: seats keep the order of sitting down, sides
 * change between games. View and ListEntry both build on SeatJson, and the caller passes in the
 * time.
 */
#include "server/desk/desk.h"

namespace xq::server {

int Desk::SeatOf(int64_t player) const {
  for (int i = 0; i < 2; ++i)
    if (seats[i] && seats[i]->Id() == player) return i;
  return -1;
}

int Desk::SeatCount() const {
  return (seats[0] ? 1 : 0) + (seats[1] ? 1 : 0);
}

int Desk::SeatOfSide(int side) const {
  for (int i = 0; i < 2; ++i)
    if (seats[i] && seats[i]->side == side) return i;
  return -1;
}

// The seat must be taken: the optional is dereferenced without a check, so callers test it first.
JObjectPtr Desk::SeatJson(int seat, int64_t nowMs) const {
  const Seat& s = *seats[seat];
  const PlayerRow& p = s.profile.player;
  const JObjectPtr json = JObject::New();
  json->Add("id", p.id);
  json->Add("name", p.name);
  json->Add("avatar", p.avatar);
  json->Add("rScore", p.rScore);
  json->Add("nScore", p.nScore);
  json->Add("side", s.side);
  json->Add("ready", s.ready);
  json->Add("online", s.online);
  json->Add("robot", s.robot);
  json->Add("score", mode == DeskMode::Rank ? p.rScore : p.nScore);
  json->Add("coin", s.profile.coins);
  json->Add("timeUsed", game ? game->clock.Used(s.side) : int64_t{0});
  // A step runs only while playing; after the end this is 0, while timeUsed keeps the game's
  // total.
  json->Add("stepUsed", game && state == DeskState::Playing ? game->clock.StepUsedMs(s.side, nowMs)
                                                            : int64_t{0});
  return json;
}

JObjectPtr Desk::View(int seat, int64_t nowMs) const {
  const JObjectPtr json = JObject::New();
  json->Add("id", id);
  json->Add("state", static_cast<int>(state));
  json->Add("mode", static_cast<int>(mode));
  json->Add("watcher", static_cast<int64_t>(watchers.size()));
  // An empty seat leaves its key out, rather than adding a null.
  if (seats[seat]) json->Add("myPlayer", SeatJson(seat, nowMs));
  if (seats[1 - seat]) json->Add("oppPlayer", SeatJson(1 - seat, nowMs));
  if (game) json->Add("moveList", game->judge.Moves());
  json->Add("watcherInfo", JArray::New());
  json->Add("result", result);
  json->Add("winner", winner);
  json->Add("recordID", recordId);
  return json;
}

JObjectPtr Desk::ListEntry(int64_t nowMs) const {
  const JObjectPtr json = JObject::New();
  json->Add("id", id);
  json->Add("mode", static_cast<int>(mode));
  json->Add("watcher", static_cast<int64_t>(watchers.size()));
  json->Add("steps", game ? static_cast<int64_t>(game->judge.Moves().size()) : int64_t{0});
  // Whole seconds, cut down: 65400 ms gives 65. nowMs must come from the same monotonic clock as
  // startMs.
  json->Add("playTime", game ? (nowMs - game->startMs) / 1000 : int64_t{0});
  const JArrayPtr players = JArray::New();
  for (std::size_t seat = 0; seat < seats.size(); ++seat) {
    if (seats[seat]) players->Add(SeatJson(static_cast<int>(seat), nowMs));
  }
  json->Add("players", players);
  return json;
}

}  // namespace xq::server
