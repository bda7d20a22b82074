#pragma once
// The start of a new season with the score the player carries into it. Its content is not built
// yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class NewSeason final : public ZUI::Placeholder<NewSeason> {
  RT_COMPONENT(NewSeason, ZUI::Placeholder<NewSeason>)

 public:
  int score{};

  static ZUI::UIGroupPtr Show(int seasonScore);

  void OnUIShowArgs(int seasonScore);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&NewSeason::OnUIShowArgs); }

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
