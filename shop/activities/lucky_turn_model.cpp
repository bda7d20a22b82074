/*
 * Gives the model a fixed module name and nothing else.
 */
#include "shop/activities/lucky_turn_model.h"

namespace xq {

std::string_view LuckyTurnModel::ModuleName() const {
  return "LuckyTurnModel";
}

}  // namespace xq
