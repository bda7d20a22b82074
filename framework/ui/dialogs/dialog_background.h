#pragma once
// The dimmed background under a dialog ("UI/AlphaBG"): a tap on it closes the top group of
// the main stack. ("UI/AlphaBGBlock" only dims and swallows taps.)

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/registry.h"

namespace xq {

class DialogBackground final : public ZUI::UIBehaviour {
  RT_COMPONENT(DialogBackground, ZUI::UIBehaviour)

 public:
  void OnTap();
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
