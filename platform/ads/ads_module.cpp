#include "platform/ads/ads_module.h"

namespace xq {

std::string_view AdsModule::ModuleName() const {
  return "AdsModule";
}

}  // namespace xq
