#include "core/native/native_module.h"

namespace xq {

std::string_view NativeModule::ModuleName() const {
  return "NativeModule";
}

}  // namespace xq
