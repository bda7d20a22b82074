#include "stall/stall_module.h"

namespace xq {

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

std::string_view StallModule::ModuleName() const {
  return "StallModule";
}

}  // namespace xq
