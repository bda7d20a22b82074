#include "core/connection/network_module.h"

namespace xq {

const ClientEvent NetworkModule::EvtConnect;
const ClientEvent NetworkModule::EvtDisconnect;
const ClientEvent NetworkModule::EvtLoginFail;

std::string_view NetworkModule::ModuleName() const {
  return "NetworkModule";
}

}  // namespace xq
