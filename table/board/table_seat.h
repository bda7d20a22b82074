#pragma once
// One seat of a desk as the table shows it; the seat panels draw it after each change.

#include <memory>

#include "core/client/client_event.h"
#include "table/game/game_types.h"

namespace xq {

struct TableSeat {
  // Raised after the table changed a seat; the argument is the seat (TableSeat*).
  static inline const ClientEvent EvtChanged;

  std::shared_ptr<DeskPlayerInfo> player;  // none: the seat is empty
  bool ready = false;
  bool left = false;       // the player left during the game: the seat stays, marked
  bool offline = false;    // the connection mark
  bool countdown = false;  // the get-ready countdown runs
  int chat = -1;           // the preset chat bubble shown; -1: none
  int chats = 0;           // phrases sent so far, so that a repeated phrase shows again

  void Take(std::shared_ptr<DeskPlayerInfo> seated) {
    player = std::move(seated);
    ready = player && player->Ready;
    left = false;
    offline = false;
    countdown = false;
    chat = -1;
  }
  void Empty() { Take(nullptr); }
};

}  // namespace xq
