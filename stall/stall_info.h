#pragma once
// A chess stall and its members as the server describes them, patched by replies and pushes.
// Records live in shared pointers: one dropped from a list stays valid, unpatched, for whoever
// still holds it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/player/player_info.h"
#include "framework/json/jtoken.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_request.h"

namespace xq {

enum class StallDuty { Member = 1, Manager = 9, Master = 10 };

enum class StallPlayerState {
  Free = 0,
  Watch = 1,
  Prepare = 2,
  Playing = 3,
  Leave = 4,
  End = 5,
  Other = 6
};

class StallMemberInfo : public std::enable_shared_from_this<StallMemberInfo> {
 public:
  // "id", "duty" and "lastTime" are required; a missing or wrongly typed one throws.
  explicit StallMemberInfo(const JObjectPtr& json);

  int Uid = 0;
  xq::StallDuty StallDuty = StallDuty::Member;
  bool Blacked = false;
  bool BanSpeak = false;
  xq::StallPlayerState StallPlayerState = StallPlayerState::Other;
  int64_t OfflineTime = 0;
  int StallDeskID = -1;
  xq::PlayerInfo PlayerInfo;

  void ChangeDuty(xq::StallDuty duty) { StallDuty = duty; }
  void SetSpeak(bool banSpeak) { BanSpeak = banSpeak; }
  // Moderation in the current stall; `onDone` (may be none) gets the success flag.
  void SetStallMemberDuty(xq::StallDuty duty, const StallDone& onDone);
  void SetStallMemberSpeakForbid(bool forbid, const StallDone& onDone);
  // Black-listing moves this record from the members to the black list; lifting it only
  // takes the record off the black list.
  void SetStallMemberBlack(bool black, const StallDone& onDone);
};

using StallMemberPtr = std::shared_ptr<StallMemberInfo>;
using StallDeskPtr = std::shared_ptr<StallDeskInfo>;

class StallInfo : public std::enable_shared_from_this<StallInfo> {
 public:
  explicit StallInfo(const JObjectPtr& json);

  int ID = 0;
  int Owner = 0;
  std::string OwnerName;
  std::string Title;
  std::string Notice;
  int64_t CreateTime = 0;
  int OnlineCount = 0;
  bool Collected = false;
  StallDuty MyDuty = StallDuty::Member;
  std::vector<StallDeskPtr> Desks;
  std::vector<StallMemberPtr> Members, BanSpeakMembers, BlackedMembers;

  // Every field from the stall JSON, new desk records, and empty member lists (emptied in
  // place, so holders of the lists see them emptied). Throws on a missing required key before
  // anything changes.
  void InitWithJson(const JObjectPtr& json);
  // The number zero-padded to six digits.
  std::string StallID() const { return FormatID(ID); }
  static std::string FormatID(int id);

  StallDeskPtr DeskByID(int deskID) const;
  // In the members, then the black list.
  StallMemberPtr MemberInfoByID(int uid) const;

  // A member with the same id is replaced in place, else appended; one more online.
  void OnMemberEnter(const StallMemberPtr& member);
  // The member is marked gone now; one fewer online, never below 0.
  void OnMemberLeave(int uid);
  void UpdateOnlineCount(int count) { OnlineCount = count; }
  // Kept when the result would be below 0.
  void ChangeOnlineCount(int delta);
  // Sets both and redraws the stall hall when it is open.
  void SetTitleAndNotice(const std::string& title, const std::string& notice);

  // Requests; `onDone` (may be none) gets the success flag after the record was patched.
  // The master only (else false, nothing sent); unchanged texts succeed with nothing sent.
  void ChangeStallTitleAndNotice(const std::string& title, const std::string& notice,
                                 const StallDone& onDone);
  void ClearAllDesc(const StallDone& onDone);
  // The three lists are emptied when the reply comes, filled only on success.
  void GetMembers(
      const std::function<void(bool ok, const std::vector<StallMemberPtr>& members)>& onDone);
  // Leaves the current stall: the module forgets it and the stall to re-enter.
  void Leave(const StallDone& onDone);
  void Delete(const StallDone& onDone);
  // `amount` and `day` are the purchase dialog's choices; the new desks are appended.
  void BuyDesk(int amount, int day, const StallDone& onDone);
  void GetMembersState(int uid, const StallDone& onDone);
};

using StallInfoPtr = std::shared_ptr<StallInfo>;

}  // namespace xq
