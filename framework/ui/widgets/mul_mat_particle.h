#pragma once
// Gives the particle renderer on its object the materials `mats`: when it wakes and whenever
// Apply is called after a change.

#include <memory>
#include <vector>

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Material;
}

namespace xq {

class MulMatParticle : public rt::Script {
  RT_COMPONENT(MulMatParticle, rt::Script)

 public:
  std::vector<std::shared_ptr<rt::Material>> mats;

  void Apply();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override { Apply(); }
};

}  // namespace xq
