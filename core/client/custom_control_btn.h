#pragma once
// A control the server can switch on and off: it is shown while the client configuration's
// value under `key` reads as true (true when the key is absent), checked when it starts and
// again after every change of the configuration, until it is destroyed.

#include <string>

#include "core/client/multicast.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class CustomControlBtn : public rt::Script {
  RT_COMPONENT(CustomControlBtn, rt::Script)

 public:
  std::string key = "key";

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();

  Multicast<>::Subscription onChange_;
};

}  // namespace xq
