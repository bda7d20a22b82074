/*
 * Holds the client's picture of one chess stall: its texts, desks and member lists, read from JSON
 * and then patched by member events and request replies. StallInfo requests send the stall's own
 * ID, while StallMemberInfo requests go to the current stall of StallModule and update the lists
 * of whichever stall is current when the reply is handled. Methods that capture self need their
 * object to be owned by a shared_ptr already. InitWithJson empties the member lists, and
 * GetMembers fills them again.
 */
#include "stall/stall_info.h"

#include <cstdio>
#include <utility>

#include "core/client/client.h"
#include "core/player/item_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/util/time_util.h"
#include "stall/stall_main_board.h"
#include "stall/stall_module.h"

namespace xq {

// Without "stallDeskId" the desk is -1, the value GetMembersState also reads as no desk.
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
  // The required values and the desks are parsed into locals first, so if one throws, the stall
  // keeps its old contents.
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
  // The JSON is not read for members, and the old lists belong to the replaced contents.
  Members.clear();
  BanSpeakMembers.clear();
  BlackedMembers.clear();
}

std::string StallInfo::FormatID(int id) {
  char text[16];
  // Pads to six digits: 42 gives "000042", while 1234567 is printed in full. The buffer holds any
  // 32-bit int with its sign.
  std::snprintf(text, sizeof text, "%06d", id);
  return text;
}

StallDeskPtr StallInfo::DeskByID(int deskID) const {
  for (const StallDeskPtr& desk : Desks) {
    if (desk->ID == deskID) return desk;
  }
  return nullptr;
}

StallMemberPtr StallInfo::MemberInfoByID(int uid) const {
  // Members is searched first and wins if a uid is in both lists; BanSpeakMembers is not searched.
  for (const auto* list : {&Members, &BlackedMembers}) {
    for (const StallMemberPtr& member : *list) {
      if (member->Uid == uid) return member;
    }
  }
  return nullptr;
}

void StallInfo::OnMemberEnter(const StallMemberPtr& member) {
  bool replaced = false;
  // OnMemberLeave keeps the entry, so a returning member is replaced in place instead of being
  // listed twice. The online count rises in both cases.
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
    // The entry is only marked as left, so the size of Members is not the online count. An unknown
    // uid changes neither.
    member->StallPlayerState = StallPlayerState::Leave;
    member->OfflineTime = TimeUtil::Timestamp();
    ChangeOnlineCount(-1);
    return;
  }
}

void StallInfo::ChangeOnlineCount(int delta) {
  // A change that would go below zero is ignored as a whole: a count of 1 with delta -2 stays 1.
  if (OnlineCount + delta >= 0) OnlineCount += delta;
}

void StallInfo::SetTitleAndNotice(const std::string& title, const std::string& notice) {
  Title = title;
  Notice = notice;
  // The board is redrawn only while an instance of it exists.
  if (StallMainBoard::Ins) StallMainBoard::Ins->Refresh();
}

namespace {

JObjectPtr StallParams(int id) {
  const JObjectPtr params = JObject::New();
  params->Add("id", id);
  return params;
}

StallInfoPtr NowStall() {
  const StallModule* module = StallModule::Current();
  // Null without a module or a current stall, so callers must test the result.
  return module ? module->NowStall : nullptr;
}

// The current stall's id and the member's uid.
JObjectPtr MemberParams(int uid) {
  const StallInfoPtr stall = NowStall();
  const JObjectPtr params = StallParams(stall ? stall->ID : 0);
  params->Add("uid", uid);
  return params;
}

void RemoveUid(std::vector<StallMemberPtr>& list, int uid) {
  // Removes every match and accepts a uid that is not listed, so callers need not look first.
  std::erase_if(list, [uid](const StallMemberPtr& member) { return member->Uid == uid; });
}

}  // namespace

void StallInfo::ChangeStallTitleAndNotice(const std::string& title, const std::string& notice,
                                          const StallDone& onDone) {
  // The duty is tested before the texts, so anyone but the master gets false even when nothing
  // would change.
  if (MyDuty != StallDuty::Master) {
    if (onDone) onDone(false);
    return;
  }
  // Unchanged texts count as success without a request.
  if (title == Title && notice == Notice) {
    if (onDone) onDone(true);
    return;
  }
  const JObjectPtr params = StallParams(ID);
  params->Add("title", title);
  params->Add("notice", notice);
  // The texts are captured by copy because the caller's strings may be gone when the reply
  // arrives.
  StallRequest(
      "ChessStall.ChangeTitleAndNotice", params,
      [self = shared_from_this(), title, notice](const RPCResp&) {
        self->SetTitleAndNotice(title, notice);
      },
      onDone);
}

void StallInfo::ClearAllDesc(const StallDone& onDone) {
  if (MyDuty != StallDuty::Master) {
    if (onDone) onDone(false);
    return;
  }
  StallRequest(
      "ChessStall.ClearAllDesc", StallParams(ID),
      [self = shared_from_this()](const RPCResp&) {
        // Walks the desks held when the reply is handled, which may include some added after the
        // request was sent.
        for (const StallDeskPtr& desk : self->Desks) desk->ClearDesc();
      },
      onDone);
}

void StallInfo::GetMembers(
    const std::function<void(bool ok, const std::vector<StallMemberPtr>& members)>& onDone) {
  StallRequest("ChessStall.GetUserList", StallParams(ID),
               [self = shared_from_this(), onDone](const RPCResp& resp) {
                 // Cleared before the success test, so a failed request leaves empty lists rather
                 // than outdated ones.
                 self->Members.clear();
                 self->BanSpeakMembers.clear();
                 self->BlackedMembers.clear();
                 if (resp.Success()) {
                   const auto fill = [&resp](const char* key, std::vector<StallMemberPtr>& list) {
                     for (const JTokenPtr& json : resp.Ret[key]->OptArray())
                       list.push_back(std::make_shared<StallMemberInfo>(json->AsObject()));
                   };
                   fill("black", self->BlackedMembers);
                   fill("forbid", self->BanSpeakMembers);
                   fill("normal", self->Members);
                 }
                 // The callback gets only the normal members, by reference to the live list; a
                 // caller that keeps them needs a copy. The other two lists are read from the
                 // stall.
                 if (onDone) onDone(resp.Success(), self->Members);
               });
}

void StallInfo::Leave(const StallDone& onDone) {
  StallRequest(
      "ChessStall.Leave", StallParams(ID),
      [](const RPCResp&) {
        StallModule* module = StallModule::Current();
        if (!module) return;
        // The count is lowered before the pointer is dropped, as NowStall may be the last owner of
        // the stall.
        if (module->NowStall) module->NowStall->ChangeOnlineCount(-1);
        module->NowStall = nullptr;
        module->LastStallID.reset();
      },
      onDone);
}

void StallInfo::Delete(const StallDone& onDone) {
  // No patch is given, so a successful delete changes nothing in this object.
  StallRequest("ChessStall.Delete", StallParams(ID), nullptr, onDone);
}

void StallInfo::BuyDesk(int amount, int day, const StallDone& onDone) {
  const JObjectPtr params = StallParams(ID);
  params->Add("amount", amount);
  params->Add("day", day);
  StallRequest(
      "ChessStall.BuyDesk", params,
      [self = shared_from_this()](const RPCResp& resp) {
        const JObjectPtr item = resp.Ret["item"]->AsObject();
        // The new desks are all parsed before the item amount or Desks changes, so if one throws,
        // both stay as they were.
        std::vector<StallDeskPtr> desks;
        for (const JTokenPtr& json : resp.Ret["desks"]->OptArray())
          desks.push_back(std::make_shared<StallDeskInfo>(json->AsObject()));
        if (Client* client = Client::Ins(); client && client->Item) client->Item->SetAmount(item);
        // Desks are appended without an ID check, so the reply must list only new ones; for a
        // repeated ID, DeskByID returns the earlier entry.
        self->Desks.insert(self->Desks.end(), desks.begin(), desks.end());
      },
      onDone);
}

void StallInfo::GetMembersState(int uid, const StallDone& onDone) {
  const JObjectPtr params = StallParams(ID);
  params->Add("uid", uid);
  StallRequest(
      "ChessStall.GetUserState", params,
      [self = shared_from_this(), uid](const RPCResp& resp) {
        // Looked up when the reply is handled, since GetMembers may have rebuilt the lists
        // meanwhile; a uid no longer listed is ignored.
        const StallMemberPtr member = self->MemberInfoByID(uid);
        if (!member) return;
        // Both values are read before the member is touched, so a bad state that throws leaves it
        // unchanged.
        const auto state = resp.Ret["state"]->AsEnum<StallPlayerState>();
        const int deskId = resp.Ret["stallDeskId"]->OptInt(-1);
        member->StallPlayerState = state;
        if (deskId != -1) {
          member->StallDeskID = deskId;
          const StallInfoPtr current = NowStall();
          // The game state is written only to a desk that has a game desk; a reply without
          // "deskState" counts as Prepare.
          if (const StallDeskPtr desk = current ? current->DeskByID(deskId) : nullptr;
              desk && desk->DeskInfo)
            desk->DeskInfo->state = resp.Ret["deskState"]->OptEnum(GameState::Prepare);
        }
        member->OfflineTime = resp.Ret["lastTime"]->OptLong(0);
      },
      onDone, false);
}

void StallMemberInfo::SetStallMemberDuty(xq::StallDuty duty, const StallDone& onDone) {
  const JObjectPtr params = MemberParams(Uid);
  params->Add("duty", static_cast<int>(duty));
  // The lists share this object, so the new duty shows in them without an update.
  StallRequest(
      "ChessStall.ChangeDuty", params,
      [this, self = shared_from_this(), duty](const RPCResp&) { StallDuty = duty; }, onDone);
}

void StallMemberInfo::SetStallMemberSpeakForbid(bool forbid, const StallDone& onDone) {
  const JObjectPtr params = MemberParams(Uid);
  params->Add("forbid", forbid);
  StallRequest(
      "ChessStall.SpeakForbid", params,
      [this, self = shared_from_this(), forbid](const RPCResp&) {
        BanSpeak = forbid;
        const StallInfoPtr stall = NowStall();
        // The member's own flag is already set; only the list update needs a current stall.
        if (!stall) return;
        // Removing first keeps a repeated ban from listing the member twice, and is all that
        // lifting the ban needs. Members is left alone, so a muted member stays in it.
        RemoveUid(stall->BanSpeakMembers, Uid);
        if (forbid) stall->BanSpeakMembers.push_back(self);
      },
      onDone);
}

void StallMemberInfo::SetStallMemberBlack(bool black, const StallDone& onDone) {
  const JObjectPtr params = MemberParams(Uid);
  params->Add("black", black);
  StallRequest(
      "ChessStall.Black", params,
      [this, self = shared_from_this(), black](const RPCResp&) {
        Blacked = black;
        const StallInfoPtr stall = NowStall();
        if (!stall) return;
        if (black) {
          // Blocking moves the member from one list to the other; self keeps the object alive
          // while the lists let go of it.
          RemoveUid(stall->Members, Uid);
          RemoveUid(stall->BlackedMembers, Uid);
          stall->BlackedMembers.push_back(self);
        } else {
          // Lifting the block does not put the member back into Members; OnMemberEnter or the next
          // GetMembers does that.
          RemoveUid(stall->BlackedMembers, Uid);
        }
      },
      onDone);
}

}  // namespace xq
