#include "core/player/icon_module.h"

namespace xq {

std::string_view IconModule::ModuleName() const {
  return "IconModule";
}

}  // namespace xq
