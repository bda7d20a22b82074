/*
 * Gives the model its module name as a fixed string.
 */
#include "shop/activities/time_box_model.h"

namespace xq {

std::string_view TimeBoxModel::ModuleName() const {
  return "TimeBoxModel";
}

}  // namespace xq
