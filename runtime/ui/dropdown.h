#pragma once
// A drop-down: a list of option texts, the chosen one's index as `value` (shown by the
// caption), and a list that a click opens as the child "Dropdown List", with one toggle per
// option ("Item <i>: <text>", the chosen one on). Choosing an item sets the value (running
// onValueChanged when it changed) and closes the list; so does a click anywhere outside it (a
// full-screen "Blocker" under the root canvas takes it), a second click on the drop-down, or
// disabling it.
//
// The list is a copy of `listTemplate` (a hidden object, usually a child) when one is set: its
// first toggle is the item that is copied once per option, with `itemText` (else the item's
// first text) as its label, laid out downwards one item height apart. Without a template a
// plain list is made: items as tall and wide as the drop-down, below it. The list and the
// blocker draw above everything else (canvases that sort on their own).

#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"

namespace rt {

class RectTransform;
class Text;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler {
  RT_COMPONENT(Dropdown, Selectable)

 public:
  struct OptionData {
    std::string text;
    void Fields(FieldVisitor& f) { f("text", text); }
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<RectTransform> listTemplate;
  Ref<Text> itemText;
  Event<int> onValueChanged;

  int value() const { return value_; }
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option's text in the caption (after the options were changed in place).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }

  void Fields(FieldVisitor& f) override;
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  GameObject* MakeListFromTemplate(std::vector<Toggle*>& items);
  GameObject* MakePlainList(std::vector<Toggle*>& items);
  // The path of `itemText` below the template's item; empty when it is not set there.
  std::string LabelPath() const;

  int value_ = 0;
  Ref<GameObject> list_, blocker_;
};

}  // namespace rt
