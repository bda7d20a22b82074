#pragma once
// The record wall. Its content is not built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class BookBoard final : public ZUI::Placeholder<BookBoard> {
  RT_COMPONENT(BookBoard, ZUI::Placeholder<BookBoard>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
