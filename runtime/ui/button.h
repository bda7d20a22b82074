#pragma once
// A button: a click on it runs onClick (its persistent calls from data, then the listeners
// added in code) while it can be used.

#include "runtime/core/event.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"

namespace rt {

class Button : public Selectable, public IPointerClickHandler {
  RT_COMPONENT(Button, Selectable)

 public:
  Event<> onClick;

  void Fields(FieldVisitor& f) override;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace rt
