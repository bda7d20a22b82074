/*
 * Builds the JSON objects for stalls, their desks and their members from store rows. What depends
 * on the viewer is decided here: his duty in the stall selects which form of the desks he gets.
 * Presence is not known at this level, so the online count and a member's state are filled with
 * starting values or taken from the caller, and StallRoom corrects them afterwards. The functions
 * only read from the store and keep no state.
 */
#include "server/stall/stall_json.h"

namespace xq::server {
namespace {

// The client's `StallPlayerState` numbers of a member with no desk.
constexpr int kStateFree = 0;
constexpr int kStateLeave = 4;

}  // namespace

JObjectPtr StallDeskJson(const StallDeskRow& desk, bool forMaster) {
  const JObjectPtr json = JObject::New();
  json->Add("desk", JNull::New());
  json->Add("index", desk.index);
  json->Add("id", desk.id);
  json->Add("stallId", desk.stallId);
  json->Add("owner", -1);
  json->Add("desc", desk.desc);
  // The master gets "passwd" even when it is empty; everyone else gets "locked" instead, which is
  // false for an empty password.
  if (forMaster)
    json->Add("passwd", desk.passwd);
  else
    json->Add("locked", !desk.passwd.empty());
  json->Add("validTime", desk.validUntil);
  json->Add("ownerName", "");
  json->Add("coin", desk.coin);
  json->Add("totalTime", desk.clock.totalTime);
  json->Add("stepTime", desk.clock.stepTime);
  json->Add("countDown", desk.clock.countDown);
  json->Add("stepAdd", desk.clock.stepAdd);
  return json;
}

JArrayPtr StallDesksJson(const std::vector<StallDeskRow>& desks, bool forMaster) {
  const JArrayPtr json = JArray::New();
  for (const StallDeskRow& desk : desks) json->Add(StallDeskJson(desk, forMaster));
  return json;
}

JObjectPtr StallJson(StallStore& stalls, const StallRow& stall, int64_t viewer) {
  const std::optional<StallMemberRow> member = stalls.Member(stall.id, viewer);
  // A viewer with no member row is treated as a plain member, so he can never receive the desk
  // passwords.
  const StallDuty duty = member ? member->duty : StallDuty::Member;
  const JObjectPtr json = JObject::New();
  json->Add("id", stall.id);
  json->Add("owner", stall.owner);
  json->Add("ownerName", stall.ownerName);
  json->Add("title", stall.title);
  json->Add("notice", stall.notice);
  json->Add("createTime", stall.createTime);
  // A starting value: the count lives in StallRoom's memory, and its WithOnline replaces this 0
  // once the job is back on the room's executor.
  json->Add("online", 0);
  json->Add("collect", stalls.Liked(stall.id, viewer));
  json->Add("duty", static_cast<int>(duty));
  json->Add("desks", StallDesksJson(stalls.Desks(stall.id), duty == StallDuty::Master));
  return json;
}

JObjectPtr StallIdObject(int64_t stall) {
  const JObjectPtr params = JObject::New();
  params->Add("id", stall);
  return params;
}

JObjectPtr StallMemberJson(const StallMemberRow& member, bool present) {
  const JObjectPtr json = JObject::New();
  json->Add("id", member.player.id);
  json->Add("name", member.player.name);
  json->Add("avatar", member.player.avatar);
  json->Add("nScore", member.player.nScore);
  json->Add("rScore", member.player.rScore);
  json->Add("duty", static_cast<int>(member.duty));
  json->Add("black", member.black);
  // True means that he is banned from speaking, not that he may speak.
  json->Add("speak", member.speakBan);
  json->Add("state", present ? kStateFree : kStateLeave);
  json->Add("lastTime", member.lastTime);
  json->Add("stallDeskId", -1);
  return json;
}

}  // namespace xq::server
