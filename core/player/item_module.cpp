#include "core/player/item_module.h"

namespace xq {

std::string_view ItemModule::ModuleName() const {
  return "ItemModule";
}

}  // namespace xq
