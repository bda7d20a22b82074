#pragma once

#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"

namespace xq {

class StallModule : public BaseModule {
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

  std::string_view ModuleName() const override;
};

}  // namespace xq
