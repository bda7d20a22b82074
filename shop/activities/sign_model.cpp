/*
 * Gives the model its module name as a fixed string.
 */
#include "shop/activities/sign_model.h"

namespace xq {

std::string_view SignModel::ModuleName() const {
  return "SignModel";
}

}  // namespace xq
