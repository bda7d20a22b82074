#include "shop/store/shop_module.h"

namespace xq {

std::string_view ShopModule::ModuleName() const {
  return "ShopModule";
}

}  // namespace xq
