#pragma once
// A button target that opens the table for a local game: against the engine searching to
// `aiDepth`, or for two people at this device.

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class LocalGameLauncher final : public rt::Script {
  RT_COMPONENT(LocalGameLauncher, rt::Script)

 public:
  int aiDepth = 1;

  void OpenLocalAi();
  void OpenLocalPvp();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
