#pragma once
// The entrance to the chess stalls (its template is the stall select board). Its content is not
// built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class GuildSelectBoard final : public ZUI::Placeholder<GuildSelectBoard> {
  RT_COMPONENT(GuildSelectBoard, ZUI::Placeholder<GuildSelectBoard>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
