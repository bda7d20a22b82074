#include "stall/stall_desk_info.h"

#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/log.h"

namespace xq {

StallDeskInfo::StallDeskInfo(const JObjectPtr& json)
    : Index(json["index"]->AsInt()),
      ID(json["id"]->AsInt()),
      StallId(json["stallId"]->AsInt()),
      OwnerID(json["owner"]->OptInt(-1)),
      Desc(json["desc"]->OptString()),
      Passwd(json["passwd"]->GetString()),
      ValidTime(json["validTime"]->AsLong()),
      OwnerName(json["ownerName"]->OptString()),
      Coin(json["coin"]->AsInt()),
      TimeOption(json) {
  if (const JObjectPtr desk = json["desk"]->GetObject()) {
    DeskInfo = std::make_shared<xq::DeskInfo>(desk);
  }
}

bool StallDeskInfo::HadPlayers() const {
  return DeskInfo && (DeskInfo->myPlayer || DeskInfo->oppPlayer);
}

std::string StallDeskInfo::GetDeskName() const {
  if (!Desc.empty()) return Desc;
  if (!OwnerName.empty()) {
    return OwnerName + LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME_1");
  }
  return LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME");
}

void StallDeskInfo::OnPlayerJoin(const JObjectPtr& json) {
  DeskInfo = std::make_shared<xq::DeskInfo>(json);
}

void StallDeskInfo::OnPlayerLeave(int uid) {
  if (!DeskInfo) return;
  if (DeskInfo->oppPlayer && DeskInfo->oppPlayer->ID == uid) {
    DeskInfo->oppPlayer = nullptr;
  } else if (DeskInfo->myPlayer && DeskInfo->myPlayer->ID == uid) {
    DeskInfo->myPlayer = nullptr;
  }
  ClearWhenEmpty();
}

void StallDeskInfo::ClearWhenEmpty() {
  if (DeskInfo && !DeskInfo->myPlayer && !DeskInfo->oppPlayer) {
    DeskInfo = nullptr;
    Coin = 0;
  }
}

}  // namespace xq
