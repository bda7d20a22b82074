#pragma once
// The main menu's layout for the screen: landscape on the TV build, portrait elsewhere.

#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class MainBroadAdaptor final : public rt::Script {
  RT_COMPONENT(MainBroadAdaptor, rt::Script)

 public:
  rt::Ref<rt::GameObject> portrait, landscape;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
};

}  // namespace xq
