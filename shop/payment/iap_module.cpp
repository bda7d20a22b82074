#include "shop/payment/iap_module.h"

namespace xq {

const ClientEvent IAPModule::EvtFirstPay;

std::string_view IAPModule::ModuleName() const {
  return "IAPModule";
}

}  // namespace xq
