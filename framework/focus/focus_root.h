#pragma once
// A focus scope: the items under it are navigated together, and of all scopes the one with the
// highest priority (the latest among equals) is the one the remote control works on. Scopes
// sharing a nonzero layer are navigated as one.
#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"

namespace xq::ZPlugin::Focus {

enum class FocusDirType { Left = 0, Right = 1, Up = 2, Down = 3 };

class FocusRoot : public rt::Behaviour {
  RT_COMPONENT(FocusRoot, rt::Behaviour)

 public:
  int PriorityLevel = 0;
  int RootLayer = 0;

  void Fields(rt::FieldVisitor& f) override {
    f("PriorityLevel", PriorityLevel);
    f("RootLayer", RootLayer);
  }
};

}  // namespace xq::ZPlugin::Focus
