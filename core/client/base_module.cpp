#include "core/client/base_module.h"

namespace xq {

void BaseModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  done();
}

}  // namespace xq
