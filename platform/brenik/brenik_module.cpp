#include "platform/brenik/brenik_module.h"

namespace xq {

std::string_view BrenikModule::ModuleName() const {
  return "BrenikModule";
}

}  // namespace xq
