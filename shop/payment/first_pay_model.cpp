#include "shop/payment/first_pay_model.h"

namespace xq {

std::string_view FirstPayModel::ModuleName() const {
  return "FirstPayModel";
}

}  // namespace xq
