/*
 * Keeps the local player's stall lists and the stall he is in, in step with the server. Requests
 * go out through StallRequest and patch the lists from their replies. Pushes arrive through the
 * table filled by RPCMethods, patch the shared records, and then trigger a static event or redraw
 * the hall. OnConnect joins both ways: it registers the receiver and enters the last stall again.
 * NowStall may be a different object from the record in Stalls with the same id, so lookups try it
 * first.
 */
#include "stall/stall_module.h"

#include <set>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/connection/resume_links.h"
#include "core/player/item_module.h"
#include "core/player/player_module.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/ws_client.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/log.h"
#include "stall/guild_select_board.h"
#include "stall/stall_main_board.h"
#include "table/game/open_table.h"

namespace xq {

// The events are static, so a screen can listen without holding the module. The join, leave,
// watcher, refresh, coin and setting events of a desk are triggered here with the desk id,
// EventMemberStateChange with the uid.
const ClientEvent StallModule::EventOnBlackList;
const ClientEvent StallModule::EventOnBanSpeak;
const ClientEvent StallModule::EventChangeStallMemberDuty;
const ClientEvent StallModule::EventStallOnlineChange;
const ClientEvent StallModule::EventOnMemberEnter;
const ClientEvent StallModule::EventOnMemberLeave;
const ClientEvent StallModule::EventOnMemberStateChange;
const ClientEvent StallModule::EventClearAllDesc;
const ClientEvent StallModule::EventStallDeskPlayerJoin;
const ClientEvent StallModule::EventStallDeskPlayerLeave;
const ClientEvent StallModule::EventChangeStallDeskMaster;
const ClientEvent StallModule::EventWatcherChange;
const ClientEvent StallModule::EventMemberStateChange;
const ClientEvent StallModule::EventDeskRefresh;
const ClientEvent StallModule::EventDeskChangeCoin;
const ClientEvent StallModule::EventDeskChangeSetting;

namespace {

constexpr const char* kService = "Stall";
constexpr int kManager = static_cast<int>(StallDuty::Manager);

void RefreshHall() {
  if (StallMainBoard::Ins) StallMainBoard::Ins->Refresh();
}

void DeskNotFound(int deskId) {
  rt::Log::Error("棋摊桌ID " + std::to_string(deskId) + " 未找到！！");
}

JObjectPtr IdParams(int id) {
  const JObjectPtr params = JObject::New();
  params->Add("id", id);
  return params;
}

}  // namespace

std::string_view StallModule::ModuleName() const {
  return "StallModule";
}

// The target is looked up when the button is pressed, not when the alert opens, so it depends on
// the screens present at that time. Without a menu or either group the button goes nowhere.
void StallModule::AlertThenBackToStallSelect(const std::string& textKey) {
  CommonDialog::Alert(LocalizedUtil::ToLocalized(textKey), [] {
    ZUI::ModMenu* menu = ZUI::ModMenu::Ins;
    if (!menu) return;
    if (const ZUI::UIGroupPtr select = GuildSelectBoard::Group)
      menu->BackTo(select, true);
    else if (const ZUI::UIGroupPtr main = ResumeLinks::Installed().MainMenuGroup())
      menu->BackTo(main, true);
  });
}

// Answers false whenever it cannot tell: without a player, for a stall that is neither the current
// one nor in Stalls, and for a player without a member record there. A stall known only from
// HotStalls falls under the second case.
bool StallModule::IsBlackListedAt(int stallId) const {
  const Client* client = Client::Ins();
  if (!client || !client->Player) return false;
  StallInfoPtr stall = CurrentStall(stallId);
  if (!stall)
    if (const auto known = Stalls.find(stallId); known != Stalls.end()) stall = known->second;
  const StallMemberPtr me = stall ? stall->MemberInfoByID(client->Player->ID) : nullptr;
  return me && me->Blacked;
}

StallModule* StallModule::Current() {
  Client* client = Client::Ins();
  return client ? client->Stall : nullptr;
}

// The listener captures `this`, so Destroy has to run before the module goes away. `done` is
// called at once, since nothing is loaded here.
void StallModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  onConnect_ = NetworkModule::EvtConnect.Register(
      [this](const ClientEvent&, const EventArgs&) { OnConnect(); });
  listening_ = true;
  done();
}

void StallModule::Destroy() {
  Clean();
  if (listening_) NetworkModule::EvtConnect.Remove(onConnect_);
  listening_ = false;
}

// Because LastStallID survives, the next connect enters that stall again; with Stalls empty,
// EnterStall then builds a new record instead of refilling an old one.
void StallModule::Clean() {
  NowStall = nullptr;
  Stalls.clear();
  HotStalls.clear();
  CollectedStalls.clear();
  DeletedStalls.clear();
}

void StallModule::OnConnect() {
  const Client* client = Client::Ins();
  // Registered before the stall is entered, so that pushes following the entry already find their
  // handlers. If the entry fails, LastStallID is kept and the next connect tries again.
  if (client && client->Network && client->Network->Ws)
    client->Network->Ws->Router.Register(kService, *this);
  if (LastStallID) {
    EnterStall(*LastStallID, [](bool ok) {
      if (ok) RefreshHall();
    });
  }
}

void StallModule::RPCMethods(RPCInvokeTable& table) {
  table.Add("OnMemberEnter", this, &StallModule::OnMemberEnter);
  table.Add("OnMemberLeave", this, &StallModule::OnMemberLeave);
  table.Add("OnMemberStateChange", this, &StallModule::OnMemberStateChange);
  table.Add("OnBuyDesk", this, &StallModule::OnBuyDesk);
  table.Add("OnStallTitleChange", this, &StallModule::OnStallTitleChange);
  table.Add("OnPlayerJoinDesk", this, &StallModule::OnPlayerJoinDesk);
  table.Add("OnPlayerLeaveDesk", this, &StallModule::OnPlayerLeaveDesk);
  table.Add("OnStart", this, &StallModule::OnStart);
  table.Add("OnClearAllDesc", this, &StallModule::OnClearAllDesc);
  table.Add("OnBlack", this, &StallModule::OnBlack);
  table.Add("OnChangeDuty", this, &StallModule::OnChangeDuty);
  table.Add("OnSpeak", this, &StallModule::OnSpeak);
  table.Add("OnWatcherChange", this, &StallModule::OnWatcherChange);
  table.Add("OnChangeCoin", this, &StallModule::OnChangeCoin);
  table.Add("OnChangeSetting", this, &StallModule::OnChangeSetting);
}

void StallModule::GetMyStall(const StallDone& onDone) {
  StallRequest(
      "ChessStall.GetMyStall", JObject::New(),
      [this](const RPCResp& resp) {
        // Entries are parsed into locals first, so a throw on a bad one leaves the old lists as
        // they were. The move brings new records for the same ids, while NowStall keeps pointing
        // at its old record until the stall is entered again.
        StallList stalls;
        for (const JTokenPtr& json : resp.Ret["join"]->OptArray()) {
          auto stall = std::make_shared<StallInfo>(json->AsObject());
          stalls.emplace(stall->ID, stall);
        }
        std::vector<int> deleted;
        for (const JTokenPtr& json : resp.Ret["deletes"]->OptArray())
          deleted.push_back(json["id"]->AsInt());
        Stalls = std::move(stalls);
        DeletedStalls = std::move(deleted);
        // Rebuilt from Stalls so that both lists share one record per stall and an update through
        // either shows in both.
        CollectedStalls.clear();
        for (const auto& [id, stall] : Stalls)
          if (stall->Collected) CollectedStalls.emplace(id, stall);
        CreateNum = resp.Ret["create"]->OptInt(0);
      },
      onDone);
}

void StallModule::CreateStall(const std::string& title, const StallDone& onDone) {
  const JObjectPtr params = JObject::New();
  params->Add("title", title);
  params->Add("notice", LocalizedUtil::ToLocalized("GAMECLIENT_STALLMODULE_READY"));
  StallRequest(
      "ChessStall.Create", params,
      [this](const RPCResp& resp) {
        // Both parts of the reply are read before the list and the count change, so a throw while
        // reading leaves them untouched.
        auto stall = std::make_shared<StallInfo>(resp.Ret["stall"]->AsObject());
        const JObjectPtr item = resp.Ret["item"]->AsObject();
        Stalls[stall->ID] = stall;
        ++CreateNum;
        if (Client* client = Client::Ins(); client && client->Item) client->Item->SetAmount(item);
      },
      onDone);
}

void StallModule::GetHotStall(
    const std::function<void(const std::vector<StallInfoPtr>& stalls, bool ok)>& onDone) {
  StallRequest("ChessStall.GetHotStall", JObject::New(), [this, onDone](const RPCResp& resp) {
    // A failed reply empties the list too, so `onDone` then gets no stalls together with false. On
    // success the stalls come in ascending id order, that of the map, whatever the order of the
    // reply.
    HotStalls.clear();
    if (resp.Success()) {
      for (const JTokenPtr& json : resp.Ret->OptArray()) {
        auto stall = std::make_shared<StallInfo>(json->AsObject());
        HotStalls.emplace(stall->ID, stall);
      }
    }
    std::vector<StallInfoPtr> list;
    for (const auto& [id, stall] : HotStalls) list.push_back(stall);
    if (onDone) onDone(list, resp.Success());
  });
}

void StallModule::EnterStall(int id, const StallDone& onDone) {
  StallRequest(
      "ChessStall.Enter", IdParams(id),
      [this, id](const RPCResp& resp) {
        const JObjectPtr json = resp.Ret->AsObject();
        // A known stall is refilled in place, so CollectedStalls and other holders of the record
        // see the new data. An unknown one is added to Stalls; either way NowStall and an entry in
        // Stalls are the same object afterwards.
        if (const auto known = Stalls.find(id); known != Stalls.end()) {
          known->second->InitWithJson(json);
          NowStall = known->second;
        } else {
          auto stall = std::make_shared<StallInfo>(json);
          Stalls[stall->ID] = stall;
          NowStall = stall;
        }
        LastStallID = NowStall->ID;
      },
      onDone);
}

void StallModule::StallCollect(int id, const StallDone& onDone) {
  // Decided once, when sending: the reply applies the action that was asked for, even if the list
  // changed in between.
  const bool unlike = CollectedStalls.contains(id);
  StallRequest(
      unlike ? "ChessStall.CancelCollect" : "ChessStall.Collect", IdParams(id),
      [this, id, unlike](const RPCResp&) {
        if (unlike) {
          CollectedStalls.erase(id);
          CommonTip::Show(LocalizedUtil::ToLocalized("GAME_BOARD_ON_UN_COLLECT_CLICK"));
          return;
        }
        // Only the record of the stall asked about: the current stall may be another.
        if (const auto known = Stalls.find(id); known != Stalls.end()) {
          CollectedStalls[id] = known->second;
        } else if (NowStall && NowStall->ID == id) {
          CollectedStalls[id] = NowStall;
        }
        CommonTip::Show(LocalizedUtil::ToLocalized("GAMECLIENT_STALLMODULE_SETDATA"));
      },
      onDone);
}

void StallModule::GetStallOnline(int queryIndex, const StallDone& onDone) {
  // Points at a member of the module, not at a copy, so the reply is matched against the list as
  // it is by then.
  const StallList* list = queryIndex == 1   ? &Stalls
                          : queryIndex == 2 ? &HotStalls
                          : queryIndex == 3 ? &CollectedStalls
                                            : nullptr;
  const JArrayPtr ids = JArray::New();
  if (list)
    for (const auto& [id, stall] : *list) ids->Add(id);
  const JObjectPtr params = JObject::New();
  params->Add("ids", ids);
  StallRequest(
      "ChessStall.GetStallOnline", params,
      [this, list](const RPCResp& resp) {
        for (const auto& [key, count] : *resp.Ret->AsObject()) {
          const int id = std::stoi(key);
          const int online = count->AsInt();
          // Hot stalls have records of their own, so with index 2 the same id may need its count
          // written twice, once in HotStalls and once in Stalls. An id no longer listed is
          // skipped.
          if (list)
            if (const auto found = list->find(id); found != list->end())
              found->second->UpdateOnlineCount(online);
          if (const auto mine = Stalls.find(id); mine != Stalls.end())
            mine->second->UpdateOnlineCount(online);
        }
      },
      onDone, false);
}

void StallModule::DeleteStall(int stallId, const StallDone& onDone) {
  const auto found = Stalls.find(stallId);
  if (found == Stalls.end()) {
    if (onDone) onDone(false);
    return;
  }
  found->second->Delete([this, stallId, onDone](bool ok) {
    if (ok) {
      // Erased by id and not through `found`, because GetMyStall may have replaced the whole list
      // before the reply comes.
      Stalls.erase(stallId);
      CollectedStalls.erase(stallId);
    }
    if (onDone) onDone(ok);
  });
}

StallInfoPtr StallModule::CurrentStall(int id) const {
  return NowStall && NowStall->ID == id ? NowStall : nullptr;
}

// The current record comes first because GetMyStall may have put another object under the same id
// in Stalls; the patch must reach the one in use.
StallInfoPtr StallModule::KnownStall(int id) const {
  if (StallInfoPtr current = CurrentStall(id)) return current;
  const auto found = Stalls.find(id);
  return found == Stalls.end() ? nullptr : found->second;
}

// Searches NowStall whatever its id, so a handler whose push names a stall has to check
// CurrentStall first, as OnStart and OnChangeCoin do.
StallDeskPtr StallModule::CurrentDesk(int deskId) const {
  StallDeskPtr desk = NowStall ? NowStall->DeskByID(deskId) : nullptr;
  if (!desk) DeskNotFound(deskId);
  return desk;
}

void StallModule::OnMemberEnter(const RPCReqPtr& req) {
  // Built before the stall is looked up, so bad member data throws even for an unknown stall. The
  // event below fires whether or not a stall was patched.
  auto member = std::make_shared<StallMemberInfo>(req->Param);
  if (const StallInfoPtr stall = KnownStall(req->Param["stallId"]->AsInt()))
    stall->OnMemberEnter(member);
  EventOnMemberEnter.Trigger();
}

void StallModule::OnMemberLeave(const RPCReqPtr& req) {
  const int stallId = req->Param["stallId"]->AsInt();
  const int uid = req->Param["id"]->AsInt();
  if (const StallInfoPtr stall = KnownStall(stallId)) stall->OnMemberLeave(uid);
  EventOnMemberLeave.Trigger();
}

void StallModule::OnMemberStateChange(const RPCReqPtr& req) {
  const StallInfoPtr stall = CurrentStall(req->Param["id"]->AsInt());
  if (!stall) return;
  const int uid = req->Param["uid"]->AsInt();
  const auto state = req->Param["state"]->AsEnum<StallPlayerState>();
  const StallMemberPtr member = stall->MemberInfoByID(uid);
  if (!member) return;
  member->StallPlayerState = state;
  EventMemberStateChange.Trigger({uid});
}

void StallModule::OnBuyDesk(const RPCReqPtr& req) {
  const StallInfoPtr stall = CurrentStall(req->Param["id"]->AsInt());
  if (!stall) return;
  // Collected apart first, so that one bad desk entry adds none of the desks.
  std::vector<StallDeskPtr> desks;
  const JArrayPtr list = req->Param["desks"]->AsArray();
  for (const JTokenPtr& json : *list)
    desks.push_back(std::make_shared<StallDeskInfo>(json->AsObject()));
  stall->Desks.insert(stall->Desks.end(), desks.begin(), desks.end());
  RefreshHall();
}

void StallModule::OnStallTitleChange(const RPCReqPtr& req) {
  if (!NowStall) return;
  NowStall->SetTitleAndNotice(req->Param["title"]->OptString(), req->Param["notice"]->OptString());
}

void StallModule::OnPlayerJoinDesk(const RPCReqPtr& req) {
  const int deskId = req->Param["stallDeskId"]->AsInt();
  const int uid = req->Param["uid"]->AsInt();
  rt::Log::Info("玩家 " + std::to_string(uid) + " 加入棋摊桌 " + std::to_string(deskId));
  const StallDeskPtr desk = CurrentDesk(deskId);
  if (!desk) return;
  // Read before the desk changes: if the key is missing, the throw leaves the desk as it was.
  const int owner = req->Param["owner"]->AsInt();
  desk->OnPlayerJoin(req->Param);
  desk->OwnerID = owner;
  // The open table playing on this stall desk plays on the new game desk too.
  if (OpenTable* table = OpenTable::Shown; table && table->IsStallGame() && table->Info &&
                                           table->Info->StallDeskInfo.get() == desk.get())
    table->Desk = desk->DeskInfo;
  EventStallDeskPlayerJoin.Trigger({deskId});
}

void StallModule::OnPlayerLeaveDesk(const RPCReqPtr& req) {
  const int uid = req->Param["uid"]->AsInt();
  const int deskId = req->Param["deskId"]->AsInt();
  rt::Log::Info("玩家 " + std::to_string(uid) + " 离开棋摊桌 " + std::to_string(deskId));
  const StallDeskPtr desk = CurrentDesk(deskId);
  if (!desk) return;
  // The old owner is kept to detect a change of hands: with local id 7, an owner going from 3 to 7
  // triggers EventChangeStallDeskMaster, while 7 staying 7 does not. A push without an owner sets
  // 0.
  const int before = desk->OwnerID;
  desk->OwnerID = req->Param["owner"]->OptInt(0);
  desk->OnPlayerLeave(uid);
  EventStallDeskPlayerLeave.Trigger({deskId});
  const int me = LocalPlayerId();
  if (before != me && desk->OwnerID == me) EventChangeStallDeskMaster.Trigger();
}

void StallModule::OnStart(const RPCReqPtr& req) {
  // Checked before the desk lookup, so a push for another stall is dropped quietly instead of
  // being logged as a missing desk.
  if (!CurrentStall(req->Param["id"]->AsInt())) return;
  const int deskId = req->Param["deskId"]->AsInt();
  const StallDeskPtr desk = CurrentDesk(deskId);
  if (!desk || !desk->DeskInfo) return;
  desk->DeskInfo->state = GameState::Playing;
  EventDeskRefresh.Trigger({deskId});
}

void StallModule::OnClearAllDesc(const RPCReqPtr& /*req*/) {
  if (NowStall)
    for (const StallDeskPtr& desk : NowStall->Desks) desk->ClearDesc();
  EventClearAllDesc.Trigger();
}

void StallModule::OnBlack(const RPCReqPtr& req) {
  const int stallId = req->Param["id"]->AsInt();
  const bool black = req->Param["black"]->AsBool();
  // This pointer keeps the record alive while the steps below drop the module's own references to
  // it.
  const StallInfoPtr stall = CurrentStall(stallId);
  if (!black || !stall) return;
  // The table open on one of this stall's desks leaves that desk first.
  if (const OpenTable* table = OpenTable::Shown; table && table->IsStallGame() && table->Info) {
    for (const StallDeskPtr& desk : stall->Desks)
      if (desk.get() == table->Info->StallDeskInfo.get() && desk->DeskInfo)
        desk->LeaveStallDesk(nullptr);
  }
  // Leaving also clears the stall to re-enter, so a later connect does not go back in. The alert
  // does not wait for the reply.
  stall->Leave(nullptr);
  AlertThenBackToStallSelect("GAMECLIENT_STALLMODULE_ONBLACKLIST");
  Stalls.erase(stallId);
  CollectedStalls.erase(stallId);
  EventOnBlackList.Trigger();
}

void StallModule::OnChangeDuty(const RPCReqPtr& req) {
  const StallInfoPtr stall = CurrentStall(req->Param["id"]->AsInt());
  if (!stall) return;
  const int duty = req->Param["duty"]->AsInt();
  // The change applies to the local player's own record; without one there is no tip, but the
  // event still fires. Duty 9 shows the manager text, another value such as 1 the other text.
  if (const StallMemberPtr me = stall->MemberInfoByID(LocalPlayerId())) {
    me->StallDuty = static_cast<StallDuty>(duty);
    CommonTip::Show(LocalizedUtil::ToLocalized(duty == kManager
                                                   ? "UI_STALLITEMMEMBERBOARD_SETMANAGER"
                                                   : "UI_STALLMEMBERBOARD_NOSETMANAGER"));
  }
  EventChangeStallMemberDuty.Trigger();
}

void StallModule::OnSpeak(const RPCReqPtr& req) {
  const StallInfoPtr stall = CurrentStall(req->Param["id"]->AsInt());
  if (!stall) return;
  const bool banSpeak = req->Param["banSpeak"]->AsBool();
  if (const StallMemberPtr me = stall->MemberInfoByID(LocalPlayerId())) {
    me->BanSpeak = banSpeak;
    if (banSpeak) CommonTip::Show(LocalizedUtil::ToLocalized("UI_WATCHCHATPANEL_ONSENDCLICK"));
  }
  EventOnBanSpeak.Trigger();
}

void StallModule::OnWatcherChange(const RPCReqPtr& req) {
  const StallInfoPtr stall = CurrentStall(req->Param["id"]->AsInt());
  if (!stall) return;
  const int deskId = req->Param["stallDeskId"]->AsInt();
  const int count = req->Param["count"]->AsInt();
  // Looked up directly and not with CurrentDesk, so a missing desk is skipped without a log entry.
  const StallDeskPtr desk = stall->DeskByID(deskId);
  if (!desk || !desk->DeskInfo) return;
  desk->DeskInfo->watcher = count;
  EventWatcherChange.Trigger({deskId});
}

void StallModule::OnChangeCoin(const RPCReqPtr& req) {
  if (!CurrentStall(req->Param["id"]->AsInt())) return;
  const int deskId = req->Param["deskId"]->AsInt();
  const int coin = req->Param["coin"]->AsInt();
  const StallDeskPtr desk = CurrentDesk(deskId);
  if (!desk) return;
  desk->Coin = coin;
  EventDeskChangeCoin.Trigger({deskId});
}

void StallModule::OnChangeSetting(const RPCReqPtr& req) {
  if (!CurrentStall(req->Param["id"]->AsInt())) return;
  const int deskId = req->Param["deskId"]->AsInt();
  // Built completely before the desk is touched and assigned in one go, after the desk is known to
  // exist.
  const TimeOption clock(req->Param);
  const StallDeskPtr desk = CurrentDesk(deskId);
  if (!desk) return;
  desk->TimeOption = clock;
  EventDeskChangeSetting.Trigger({deskId});
}

}  // namespace xq
