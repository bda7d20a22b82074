#include "stall/stall_info.h"

#include <cstdio>
#include <utility>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/util/time_util.h"
#include "stall/stall_main_board.h"

namespace xq {

StallMemberInfo::StallMemberInfo(const JObjectPtr& json)
    : Uid(json["id"]->AsInt()),
      StallDuty(json["duty"]->AsEnum<xq::StallDuty>()),
      Blacked(json["black"]->OptBool(false)),
      BanSpeak(json["speak"]->OptBool(false)),
      StallPlayerState(json["state"]->OptEnum(StallPlayerState::Other)),
      OfflineTime(json["lastTime"]->AsLong()),
      StallDeskID(json["stallDeskId"]->OptInt(-1)),
      PlayerInfo(json) {}

StallInfo::StallInfo(const JObjectPtr& json) {
  InitWithJson(json);
}

void StallInfo::InitWithJson(const JObjectPtr& json) {
  const int id = json["id"]->AsInt();
  const int owner = json["owner"]->AsInt();
  std::string ownerName = json["ownerName"]->AsString();
  std::string title = json["title"]->AsString();
  std::string notice = json["notice"]->AsString();
  const int64_t createTime = json["createTime"]->AsLong();
  std::vector<StallDeskPtr> desks;
  if (const JArrayPtr list = json["desks"]->GetArray()) {
    for (const JTokenPtr& desk : *list)
      desks.push_back(std::make_shared<StallDeskInfo>(desk->AsObject()));
  }
  ID = id;
  Owner = owner;
  OwnerName = std::move(ownerName);
  Title = std::move(title);
  Notice = std::move(notice);
  CreateTime = createTime;
  OnlineCount = json["online"]->OptInt(0);
  Collected = json["collect"]->OptBool(false);
  MyDuty = json["duty"]->OptEnum(StallDuty::Member);
  Desks = std::move(desks);
  Members.clear();
  BanSpeakMembers.clear();
  BlackedMembers.clear();
}

std::string StallInfo::StallID() const {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", ID);
  return text;
}

StallDeskPtr StallInfo::DeskByID(int deskID) const {
  for (const StallDeskPtr& desk : Desks) {
    if (desk->ID == deskID) return desk;
  }
  return nullptr;
}

StallMemberPtr StallInfo::MemberInfoByID(int uid) const {
  for (const auto* list : {&Members, &BlackedMembers}) {
    for (const StallMemberPtr& member : *list) {
      if (member->Uid == uid) return member;
    }
  }
  return nullptr;
}

void StallInfo::OnMemberEnter(const StallMemberPtr& member) {
  bool replaced = false;
  for (StallMemberPtr& known : Members) {
    if (known->Uid == member->Uid) {
      known = member;
      replaced = true;
      break;
    }
  }
  if (!replaced) Members.push_back(member);
  ++OnlineCount;
}

void StallInfo::OnMemberLeave(int uid) {
  for (const StallMemberPtr& member : Members) {
    if (member->Uid != uid) continue;
    member->StallPlayerState = StallPlayerState::Leave;
    member->OfflineTime = TimeUtil::Timestamp();
    ChangeOnlineCount(-1);
    return;
  }
}

void StallInfo::ChangeOnlineCount(int delta) {
  if (OnlineCount + delta >= 0) OnlineCount += delta;
}

void StallInfo::SetTitleAndNotice(const std::string& title, const std::string& notice) {
  Title = title;
  Notice = notice;
  if (StallMainBoard::Ins) StallMainBoard::Ins->Refresh();
}

}  // namespace xq
