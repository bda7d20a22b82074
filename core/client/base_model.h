#pragma once

#include "core/client/base_module.h"

namespace xq {

// A module built on the per-feature scheme: the client runs the post-login steps only on these.
class BaseModel : public BaseModule {
 public:
  // Registers the feature's badge predicates; runs after every successful login.
  virtual void RedSysRegister() {}
};

}  // namespace xq
