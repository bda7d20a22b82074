#pragma once
// The pointer graphic of the TV build: it follows the focused item, jumping to an item whose
// UseLerpEffect is cleared (a screen's first focus) and gliding otherwise. FingerTV shows its
// object only in TV mode.
#include "framework/focus/focus_item.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq::ZPlugin::Focus {

class FocusFinger : public Singleton<FocusFinger> {
  RT_COMPONENT(FocusFinger, Singleton<FocusFinger>)

 public:
  static constexpr float kGlideRate = 15;

  rt::Ref<rt::RectTransform> traContent;

  // Shows the pointer when hidden and follows `item`.
  void SetData(FocusItem* item);
  // Places the graphic at a world position.
  void SetPositionDir(rt::Vec2 pos);
  FocusItem* item() const { return item_.get(); }

  void Fields(rt::FieldVisitor& f) override { f("traContent", traContent, rt::Optional); }

 protected:
  void LateUpdate() override;

 private:
  rt::RectTransform* Content() const;

  rt::Ref<FocusItem> item_;
};

class FingerTV : public rt::Script {
  RT_COMPONENT(FingerTV, rt::Script)

 protected:
  void Start() override;
};

}  // namespace xq::ZPlugin::Focus
