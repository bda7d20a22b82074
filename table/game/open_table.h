#pragma once
// What the features between the game object and the table screens read of the table while it
// is shown: its set-up, the game desk it plays on (a stall desk's join push replaces it) and
// its screen group. The table screen fills it when shown and empties it when closed.

#include <memory>

#include "framework/ui/stack/ui_group.h"
#include "table/game/game_types.h"

namespace xq {

struct OpenTable {
  std::shared_ptr<GameInfo> Info;
  std::shared_ptr<DeskInfo> Desk;  // none for games without a server desk
  ZUI::UIGroupPtr Group;

  // The table shown now; all empty while none is.
  static inline OpenTable* Shown = nullptr;

  bool OnDesk(int deskId) const { return Desk && Desk->id == deskId; }
  bool IsStallGame() const { return Info && Info->Mode == GameMode::StallGame; }
};

}  // namespace xq
