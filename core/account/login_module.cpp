#include "core/account/login_module.h"

namespace xq {

std::string_view LoginModule::ModuleName() const {
  return "LoginModule";
}

}  // namespace xq
