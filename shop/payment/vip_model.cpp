#include "shop/payment/vip_model.h"

namespace xq {

std::string_view VipModel::ModuleName() const {
  return "VipModel";
}

}  // namespace xq
