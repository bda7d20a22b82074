#pragma once
// Settings for a whole subtree: its opacity (multiplied into every graphic below it), whether
// its controls can be used, and whether its graphics take hits. Groups nest: alphas multiply,
// the two flags must hold in every enabled group above a graphic.

#include <string_view>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"

namespace rt {

class CanvasGroup : public Behaviour {
  RT_COMPONENT(CanvasGroup, Behaviour)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Fields(FieldVisitor& f) override {
    Behaviour::Fields(f);
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
  }
};

// Whether the enabled groups on `go` and its ancestors all let its controls be used.
bool GroupsAllowInteraction(const class GameObject* go);

}  // namespace rt
