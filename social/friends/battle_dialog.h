#pragma once
// The invitation to a friend battle, opened for each invitation push with its payload. Its content
// is not built yet: it shows the shared placeholder part.

#include "framework/json/jtoken_base.h"
#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class BattleDialog final : public ZUI::Placeholder<BattleDialog> {
  RT_COMPONENT(BattleDialog, ZUI::Placeholder<BattleDialog>)

 public:
  static ZUI::UIGroupPtr Show(JObjectPtr invitation);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
