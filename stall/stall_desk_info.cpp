/*
 * Keeps one stall desk in step with the server. The constructor reads the settings and any game
 * desk from JSON, join and leave events replace the game desk or clear a seat, and requests that
 * change the desk hand StallRequest a patch that updates the local fields. Those patches hold a
 * shared pointer to the desk, so a shared_ptr must own it before a request is made. When a leave
 * empties both seats, ClearWhenEmpty drops the game desk and the stake together.
 */
#include "stall/stall_desk_info.h"

#include "framework/json/jobject.h"
#include "framework/json/jvalue.h"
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
      Locked(json["locked"]->OptBool(false)),
      ValidTime(json["validTime"]->AsLong()),
      OwnerName(json["ownerName"]->OptString()),
      Coin(json["coin"]->AsInt()),
      TimeOption(json) {
  // Without a "desk" object DeskInfo stays null, which the other methods read as nobody seated.
  if (const JObjectPtr desk = json["desk"]->GetObject()) {
    DeskInfo = std::make_shared<xq::DeskInfo>(desk);
  }
}

bool StallDeskInfo::HadPlayers() const {
  return DeskInfo && (DeskInfo->myPlayer || DeskInfo->oppPlayer);
}

std::string StallDeskInfo::GetDeskName() const {
  // The first non-empty text wins: an empty Desc with the owner "Ann" gives "Ann" followed by the
  // localized suffix.
  if (!Desc.empty()) return Desc;
  if (!OwnerName.empty()) {
    return OwnerName + LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME_1");
  }
  return LocalizedUtil::ToLocalized("GAMECLIENT_STALLDESKINF_GETDESKNAME");
}

void StallDeskInfo::OnPlayerJoin(const JObjectPtr& json) {
  // The game desk is rebuilt, not patched, so a pointer to the old one kept elsewhere no longer
  // follows this desk.
  DeskInfo = std::make_shared<xq::DeskInfo>(json);
}

void StallDeskInfo::OnPlayerLeave(int uid) {
  if (!DeskInfo) return;
  // At most one seat is cleared; a uid that sits at neither leaves both as they are.
  if (DeskInfo->oppPlayer && DeskInfo->oppPlayer->ID == uid) {
    DeskInfo->oppPlayer = nullptr;
  } else if (DeskInfo->myPlayer && DeskInfo->myPlayer->ID == uid) {
    DeskInfo->myPlayer = nullptr;
  }
  ClearWhenEmpty();
}

void StallDeskInfo::ClearWhenEmpty() {
  // The stake is reset only along with the game desk, so a call without one changes nothing.
  if (DeskInfo && !DeskInfo->myPlayer && !DeskInfo->oppPlayer) {
    DeskInfo = nullptr;
    Coin = 0;
  }
}

namespace {

JObjectPtr DeskParams(int id) {
  const JObjectPtr params = JObject::New();
  params->Add("id", id);
  return params;
}

}  // namespace

void StallDeskInfo::JoinDesk(const std::optional<std::string>& passwd, const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  // The key is sent in both cases, as JSON null when no password was given; EnterStallDeskWatch
  // leaves it out instead.
  if (passwd)
    params->Add("passwd", *passwd);
  else
    params->Add("passwd", JNull::New());
  // Holding self keeps the desk alive until the reply is handled, which keeps the captured this
  // valid. The other patches of this class rely on the same pair.
  StallRequest(
      "StallDesk.Enter", params,
      [this, self = shared_from_this()](const RPCResp& resp) {
        const JObjectPtr desk = resp.Ret->AsObject();
        // The new game desk is built in a local first, so if parsing throws, DeskInfo still holds
        // the old one.
        auto joined = std::make_shared<xq::DeskInfo>(desk);
        // A reply without an owner keeps the known OwnerID.
        if (const std::optional<int> owner = desk["owner"]->GetInt()) OwnerID = *owner;
        DeskInfo = std::move(joined);
      },
      onDone);
}

void StallDeskInfo::LeaveStallDesk(const StallDone& onDone) {
  StallRequest(
      "Desk.Leave", JObject::New(),
      [this, self = shared_from_this()](const RPCResp&) {
        // OnPlayerLeave may have dropped the game desk before this reply came.
        if (!DeskInfo) return;
        const int me = LocalPlayerId();
        // Only a seat with the local player's ID is cleared, so an opponent stays seated even if
        // our seat is already empty.
        if (DeskInfo->myPlayer && DeskInfo->myPlayer->ID == me) {
          DeskInfo->myPlayer = nullptr;
        } else if (DeskInfo->oppPlayer && DeskInfo->oppPlayer->ID == me) {
          DeskInfo->oppPlayer = nullptr;
        }
        // ClearWhenEmpty makes the same test itself; here it decides whether the line is logged.
        if (!DeskInfo->myPlayer && !DeskInfo->oppPlayer) {
          rt::Log::Info("所有玩家都离开");
          ClearWhenEmpty();
        }
      },
      onDone);
}

void StallDeskInfo::ChangeReady(bool ready, const StallDone& onDone) {
  const JObjectPtr params = JObject::New();
  params->Add("ready", ready);
  StallRequest(
      "Desk.ChangeReady", params,
      [this, self = shared_from_this(), ready](const RPCResp&) {
        // The local flag takes the value that was sent; the reply is not read.
        if (DeskInfo && DeskInfo->myPlayer) DeskInfo->myPlayer->Ready = ready;
      },
      onDone);
}

std::shared_ptr<StallDeskInfo> StallDeskInfo::OfGame(const GameInfo* info) {
  if (!info || info->Mode != GameMode::StallGame) return nullptr;
  // The const is cast away so that callers can send requests through the desk. The dynamic cast
  // gives null for an empty pointer or another kind of StallDesk.
  return std::dynamic_pointer_cast<StallDeskInfo>(
      std::const_pointer_cast<StallDesk>(info->StallDeskInfo));
}

void StallDeskInfo::KickStallDesk(int uid, const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  params->Add("uid", uid);
  StallRequest(
      "StallDesk.KickPlayer", params,
      [this, self = shared_from_this()](const RPCResp&) {
        if (DeskInfo) DeskInfo->oppPlayer = nullptr;
      },
      onDone);
}

void StallDeskInfo::SelectDeskCoin(int coin, const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  params->Add("coin", coin);
  StallRequest(
      "StallDesk.ChangeCoin", params,
      [this, self = shared_from_this(), coin](const RPCResp&) { Coin = coin; }, onDone);
}

void StallDeskInfo::EditStallDeskRule(int64_t totalTime, int64_t stepTime, int64_t countDown,
                                      const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  params->Add("totalTime", totalTime);
  params->Add("stepTime", stepTime);
  params->Add("countDown", countDown);
  StallRequest(
      "StallDesk.ChangeSetting", params,
      [this, self = shared_from_this(), totalTime, stepTime, countDown](const RPCResp&) {
        // Just these three clocks change; anything else in TimeOption keeps its value.
        TimeOption.TotalTime = totalTime;
        TimeOption.StepTime = stepTime;
        TimeOption.CountDown = countDown;
      },
      onDone);
}

void StallDeskInfo::ChangeDesc(const std::string& desc, const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  params->Add("desc", desc);
  StallRequest(
      "StallDesk.ChangeDesc", params,
      [this, self = shared_from_this(), desc](const RPCResp&) { Desc = desc; }, onDone);
}

void StallDeskInfo::ChangePasswd(const std::string& passwd, const StallDone& onDone) {
  const JObjectPtr params = DeskParams(ID);
  params->Add("passwd", passwd);
  StallRequest(
      "StallDesk.ChangePasswd", params,
      [this, self = shared_from_this(), passwd](const RPCResp&) {
        Passwd = passwd;
        // Locked must follow the password, since IsLocked accepts either: "" unlocks the desk,
        // "abc" locks it.
        Locked = !passwd.empty();
      },
      onDone);
}

void StallDeskInfo::EnterStallDeskWatch(const StallDone& onDone,
                                        const std::optional<std::string>& passwd) {
  // Watching is offered only while a game runs; without a game desk there is nothing to watch.
  if (!DeskInfo) {
    if (onDone) onDone(false);
    return;
  }
  const JObjectPtr params = JObject::New();
  // Watching addresses the game desk by its own id, not by this stall desk's ID.
  params->Add("deskid", DeskInfo->id);
  if (passwd) params->Add("passwd", *passwd);
  StallRequest(
      "Desk.EnterWatch", params,
      [this, self = shared_from_this()](const RPCResp& resp) {
        DeskInfo = std::make_shared<xq::DeskInfo>(resp.Ret->AsObject());
      },
      onDone);
}

void StallDeskInfo::LeaveStallDeskWatch(const StallDone& onDone) {
  // There is no patch, so the local game desk stays as it was.
  StallRequest("Desk.LeaveWatch", JObject::New(), nullptr, onDone);
}

}  // namespace xq
