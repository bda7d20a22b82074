#include "core/player/skin_module.h"

namespace xq {

const ClientEvent SkinModule::EventOnUseSkin;

std::string_view SkinModule::ModuleName() const {
  return "SkinModule";
}

}  // namespace xq
