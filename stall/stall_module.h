#pragma once
// The chess stall module: the player's, liked and hot stalls, the stall he is in and the one to
// re-enter after every connect, the stall requests and the pushes of the service "Stall".

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/rpc/rpc_router.h"
#include "stall/stall_info.h"

namespace xq {

class StallModule : public BaseModule, public IRPCReceiver {
 public:
  static const ClientEvent EventOnBlackList;
  static const ClientEvent EventOnBanSpeak;
  static const ClientEvent EventChangeStallMemberDuty;
  static const ClientEvent EventStallOnlineChange;
  static const ClientEvent EventOnMemberEnter;
  static const ClientEvent EventOnMemberLeave;
  static const ClientEvent EventOnMemberStateChange;
  static const ClientEvent EventClearAllDesc;
  static const ClientEvent EventStallDeskPlayerJoin;
  static const ClientEvent EventStallDeskPlayerLeave;
  static const ClientEvent EventChangeStallDeskMaster;
  static const ClientEvent EventWatcherChange;
  static const ClientEvent EventMemberStateChange;
  static const ClientEvent EventDeskRefresh;
  static const ClientEvent EventDeskChangeCoin;
  static const ClientEvent EventDeskChangeSetting;

  using StallList = std::map<int, StallInfoPtr>;
  StallList Stalls;
  std::vector<int> DeletedStalls;
  StallList CollectedStalls;  // the same records as in `Stalls`
  StallList HotStalls;
  StallInfoPtr NowStall;
  std::optional<int> LastStallID;
  int CreateNum = 0;

  std::string_view ModuleName() const override;
  // Listens to every connect: registers the pushes, then re-enters the last stall.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override;
  // Forgets the stalls; `CreateNum` and `LastStallID` stay.
  void Clean();
  void OnConnect();
  void RPCMethods(RPCInvokeTable& table) override;

  void GetMyStall(const StallDone& onDone);
  void CreateStall(const std::string& title, const StallDone& onDone);
  void GetHotStall(
      const std::function<void(const std::vector<StallInfoPtr>& stalls, bool ok)>& onDone);
  void EnterStall(int id, const StallDone& onDone);
  // Likes the stall, or unlikes one already liked.
  void StallCollect(int id, const StallDone& onDone);
  // Of `Stalls` (1), `HotStalls` (2) or `CollectedStalls` (3); any other index asks for none.
  void GetStallOnline(int queryIndex, const StallDone& onDone);
  // A stall not in `Stalls`: false, nothing sent.
  void DeleteStall(int stallId, const StallDone& onDone);

  // Pushes of the service "Stall"; a push lacking a key it needs throws before any change.
  void OnMemberEnter(const RPCReqPtr& req);
  void OnMemberLeave(const RPCReqPtr& req);
  void OnMemberStateChange(const RPCReqPtr& req);
  void OnBuyDesk(const RPCReqPtr& req);
  void OnStallTitleChange(const RPCReqPtr& req);
  void OnPlayerJoinDesk(const RPCReqPtr& req);
  void OnPlayerLeaveDesk(const RPCReqPtr& req);
  void OnStart(const RPCReqPtr& req);
  void OnClearAllDesc(const RPCReqPtr& req);
  void OnBlack(const RPCReqPtr& req);
  void OnChangeDuty(const RPCReqPtr& req);
  void OnSpeak(const RPCReqPtr& req);
  void OnWatcherChange(const RPCReqPtr& req);
  void OnChangeCoin(const RPCReqPtr& req);
  void OnChangeSetting(const RPCReqPtr& req);

  // The module of the running client, none without one.
  static StallModule* Current();
  // Alerts the localized text; its button goes back to the stall select board, else to the
  // main menu.
  static void AlertThenBackToStallSelect(const std::string& textKey);
  // Whether the local player's member record in that stall (the current one, else his own)
  // is on its black list.
  bool IsBlackListedAt(int stallId) const;

 private:
  // The current stall when it has that id.
  StallInfoPtr CurrentStall(int id) const;
  // The current stall's desk, logged when missing.
  StallDeskPtr CurrentDesk(int deskId) const;
  // The current stall when it has that id, else the player's stall of that id.
  StallInfoPtr KnownStall(int id) const;

  ListenerHandle onConnect_{};
  bool listening_ = false;
};

}  // namespace xq
