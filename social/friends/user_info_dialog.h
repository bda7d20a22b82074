#pragma once
// A player's card. Its content is not built yet: it shows the shared placeholder part and keeps
// the player it was opened for.

#include "core/player/player_info.h"
#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace xq {

class UserInfoDialog final : public ZUI::Placeholder<UserInfoDialog> {
  RT_COMPONENT(UserInfoDialog, ZUI::Placeholder<UserInfoDialog>)

 public:
  static ZUI::UIGroupPtr Show(const PlayerInfo& player);

  PlayerInfo player;
  // Shown on the local player's own card only.
  rt::Ref<rt::GameObject> settingsButton;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
