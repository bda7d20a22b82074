#include "shop/activities/flash_sales_model.h"

namespace xq {

std::string_view FlashSalesModel::ModuleName() const {
  return "FlashSalesModel";
}

}  // namespace xq
