/*
 * Turns JSON replies into plain value records and prints some of them as text. A ranking day is
 * built from one object: the local player's row comes from Mine, the others from FromList. Mine
 * takes its player record from the client, while FromList reads it from the row itself.
 */
#include "watch/endgame/end_game_records.h"

#include "core/client/client.h"
#include "core/player/player_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"

namespace xq {

namespace {

std::string Flag(bool value) {
  return value ? "True" : "False";
}

}  // namespace

PlayerInfo LocalPlayerInfo() {
  const Client* client = Client::Ins();
  if (!client || !client->Player) return {};
  return client->Player->Me;
}

EndGameSuccessResultInfo::EndGameSuccessResultInfo(const JObjectPtr& reply)
    : Rank(reply["rank"]->AsInt()),
      Pct(reply["passRate"]->AsInt()),
      FirstToday(reply["firstToday"]->AsBool()) {}

// Rank 3, Pct 40 and FirstToday true give "Rank: 3, Pct: 40, FirstToday: True".
std::string EndGameSuccessResultInfo::ToString() const {
  return "Rank: " + std::to_string(Rank) + ", Pct: " + std::to_string(Pct) +
         ", FirstToday: " + Flag(FirstToday);
}

EndGameFailResultInfo::EndGameFailResultInfo(const JObjectPtr& reply)
    : Pct(reply["passRate"]->AsInt()), PassCount(reply["friendPass"]->AsInt()) {}

std::string EndGameFailResultInfo::ToString() const {
  return "Pct: " + std::to_string(Pct) + ", PassCount: " + std::to_string(PassCount);
}

TimeRankPlayerInfo TimeRankPlayerInfo::Mine(const JObjectPtr& my) {
  TimeRankPlayerInfo row;
  row.PlayerInfo = LocalPlayerInfo();
  row.Rank = my["index"]->OptInt(0);
  row.SpendTime = my["time"]->OptLong(0);
  row.Finish = my["finish"]->OptBool(false);
  return row;
}

TimeRankPlayerInfo TimeRankPlayerInfo::FromList(const JObjectPtr& json) {
  TimeRankPlayerInfo row;
  // The xq:: qualifier is needed because the member PlayerInfo hides the type of that name inside
  // this struct.
  row.PlayerInfo = xq::PlayerInfo(json);
  row.Rank = json["index"]->AsInt();
  row.SpendTime = json["time"]->AsLong();
  row.Finish = json["finish"]->OptBool(false);
  return row;
}

std::string TimeRankPlayerInfo::ToString() const {
  return "PlayerInfo: " + PlayerInfo.ToJson()->ToString() + ", Rank: " + std::to_string(Rank) +
         ", SpendTime: " + std::to_string(SpendTime) + ", Finish: " + Flag(Finish);
}

// The own row is read before the list, so it is filled even when the list is absent. One listed
// row lacking "index" or "time" throws out of the constructor, and the whole day is lost.
TimeRankInfo::TimeRankInfo(const JObjectPtr& day)
    : Date(day["day"]->AsLong()), myTimeRankInfo(TimeRankPlayerInfo::Mine(day["my"]->AsObject())) {
  const JArrayPtr list = day["list"]->GetArray();
  if (!list) return;
  for (const JTokenPtr& row : *list)
    TimeRankPlayerInfoList.push_back(TimeRankPlayerInfo::FromList(row->AsObject()));
}

TotalRankPlayerInfo TotalRankPlayerInfo::Mine(const JObjectPtr& me) {
  TotalRankPlayerInfo row;
  row.PlayerInfo = LocalPlayerInfo();
  row.Rank = me["index"]->AsInt();
  row.Likes = me["endGameLike"]->OptInt(0);
  row.MaxEndGameWin = me["maxEndGameWin"]->AsInt();
  return row;
}

// Mine reads the shared keys, so "index" and "maxEndGameWin" are required here too. It also fills
// in the local player, which must then be replaced by the row's own record.
TotalRankPlayerInfo TotalRankPlayerInfo::FromList(const JObjectPtr& json) {
  TotalRankPlayerInfo row = Mine(json);
  row.PlayerInfo = xq::PlayerInfo(json);
  row.Liked = json["liked"]->OptBool(false);
  return row;
}

}  // namespace xq
