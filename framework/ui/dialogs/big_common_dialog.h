#pragma once
// The large notice dialog, ["UI/AlphaBG", "UI/BigCommonDialog"] on the main stack, with a long
// and a short body in its template. Its button closes it and then runs the given action.

#include <functional>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq {

class BigCommonDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(BigCommonDialog, ZUI::UIBehaviour)

 public:
  rt::Ref<rt::GameObject> LongContent, ShortContent;
  bool isLong = false;
  std::function<void()> onDone;

  static ZUI::UIGroupPtr Show(bool isLong, std::function<void()> onDone);

  void OnUIShowArgs(bool longBody, std::function<void()> done);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&BigCommonDialog::OnUIShowArgs); }
  // Bound to its button in the template.
  void OnClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
