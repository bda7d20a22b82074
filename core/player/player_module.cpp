#include "core/player/player_module.h"

namespace xq {

const ClientEvent PlayerModule::EventMineInfoChanged;
const ClientEvent PlayerModule::EventCoinChanged;
const ClientEvent PlayerModule::EventBambooChanged;

std::string_view PlayerModule::ModuleName() const {
  return "PlayerModule";
}

}  // namespace xq
