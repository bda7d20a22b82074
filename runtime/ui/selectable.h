#pragma once
// The base of the controls (buttons, toggles): whether they can be used, and the tint of their
// target graphic for the states normal, highlighted (hovered), pressed and disabled. A control
// can be used when it is interactable, active and enabled, and every canvas group above it is
// interactable.

#include "runtime/core/color.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/script.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/pointer_events.h"

namespace rt {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Fields(FieldVisitor& f) {
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
  }
};

class Selectable : public Script,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  bool IsInteractable() const;

  // The graphic tinted by the state: the one set, else the first graphic on its object.
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g) { targetGraphic_ = g; }
  ColorBlock colors;

  void Fields(FieldVisitor& f) override;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;  // groups above may have changed
  void UpdateTint();

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace rt
