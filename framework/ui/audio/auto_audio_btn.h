#pragma once
// Plays a click sound on the effects channel for every click on its object (a press alone
// plays nothing). It goes before the Button or Toggle on the object: a click reaches the
// object's handlers in component order, and a press that closes its screen destroys the later
// ones at once (`xq-templates check` reports the wrong order).

#include <string>

#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/pointer_events.h"

namespace xq {

class AutoAudioBtn final : public rt::Script, public rt::IPointerClickHandler {
  RT_COMPONENT(AutoAudioBtn, rt::Script)

 public:
  std::string AudioClipPath = "Audio/Audio_BtnClick";

  void OnPointerClick(rt::PointerEventData& data) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
