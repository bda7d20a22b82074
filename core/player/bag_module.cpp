#include "core/player/bag_module.h"

namespace xq {

std::string_view BagModule::ModuleName() const {
  return "BagModule";
}

}  // namespace xq
