#pragma once
// Watching a live desk. Its content is not built yet: it shows the shared placeholder part.
// While it is shown the table knows a watch screen is open; closing it leaves the desk.

#include <memory>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"

namespace xq {

class WatchBoard final : public ZUI::Placeholder<WatchBoard> {
  RT_COMPONENT(WatchBoard, ZUI::Placeholder<WatchBoard>)

 public:
  static ZUI::UIGroupPtr Show(GameInfo info, std::shared_ptr<DeskInfo> desk);

  std::shared_ptr<DeskInfo> desk;

  void OnUIShow(const rt::Args& args) override;
  void OnUIClose() override;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
