#pragma once
// Destroys its object `delay` seconds (scaled time) after it started: for effect
// instances that are made and forgotten.

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {

class AutoDestroy : public Script {
  RT_COMPONENT(AutoDestroy, Script)

 public:
  float delay = 1;

  void Fields(FieldVisitor& f) override {
    Script::Fields(f);
    f("delay", delay);
  }

 protected:
  void Start() override;
};

}  // namespace rt
