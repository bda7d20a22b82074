#pragma once
// FocusInputItem keeps a text field's text while it holds the focus: what the field shows
// when it is not being edited is put back to what was last typed. FocusGuideItem announces its
// focus even while clicks are off (a guide step).
#include <string>

#include "framework/focus/focus_item.h"

namespace rt {
class InputField;
}

namespace xq::ZPlugin::Focus {

class FocusInputItem : public FocusItem {
  RT_COMPONENT(FocusInputItem, FocusItem)

 public:
  rt::Ref<rt::InputField> inputItem;
  std::string strInput;
  bool isFoucsed = false;

  void OnFocused() override;
  void OnLostFocuse() override;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  rt::InputField* Field();
};

class FocusGuideItem : public FocusItem {
  RT_COMPONENT(FocusGuideItem, FocusItem)

 public:
  void OnFocused() override;
};

}  // namespace xq::ZPlugin::Focus
