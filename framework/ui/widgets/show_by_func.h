#pragma once
// Shows or hides elements by the answer of a method: when created, and only when both a target
// and a method name are set, calls the target's bool() method of that name (one it lists in
// its method table) and shows `Targets` (or its own object when the list is empty) exactly
// when the answer equals `Show`.

#include <string>
#include <vector>

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class ShowByFunc : public rt::Script {
  RT_COMPONENT(ShowByFunc, rt::Script)

 public:
  rt::Ref<rt::Component> InvokeTarget;
  std::string FuncName;
  bool Show = true;
  std::vector<rt::Ref<rt::GameObject>> Targets;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
};

}  // namespace xq
