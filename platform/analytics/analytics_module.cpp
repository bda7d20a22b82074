#include "platform/analytics/analytics_module.h"

namespace xq {

std::string_view AnalytcsModule::ModuleName() const {
  return "AnalytcsModule";
}

}  // namespace xq
