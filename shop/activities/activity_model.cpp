/*
 * Supplies the fixed module name that ActivityModel reports.
 */
#include "shop/activities/activity_model.h"

namespace xq {

std::string_view ActivityModel::ModuleName() const {
  return "ActivityModel";
}

}  // namespace xq
