/*
 * Gives the model its module name as a fixed string.
 */
#include "shop/activities/online_gift_model.h"

namespace xq {

std::string_view OnlineGiftModel::ModuleName() const {
  return "OnlineGiftModel";
}

}  // namespace xq
