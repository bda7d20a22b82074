#pragma once
// The stall hall of one stall. Its content is not built yet: it shows the shared placeholder part.

#include <memory>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class StallInfo;

class StallMainBoard final : public ZUI::Placeholder<StallMainBoard> {
  RT_COMPONENT(StallMainBoard, ZUI::Placeholder<StallMainBoard>)

 public:
  static ZUI::UIGroupPtr Show(std::shared_ptr<StallInfo> stall);
  // Redraws the hall from the current stall; the stand-in only counts the redraws.
  void Refresh() { ++refreshes; }
  int refreshes = 0;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
