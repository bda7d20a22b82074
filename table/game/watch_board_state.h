#pragma once
// What the table reads of the watch screen: whether it is open, shows the board exchanged or
// is restarting its game, and its turn-around event. The watch screen sets and raises these.

#include "core/client/client_event.h"

namespace xq {

struct WatchBoardState {
  static inline bool isOpen = false;
  static inline bool isExchange = false;
  static inline bool isStart = false;
  // Raised when the watch screen turns its board around.
  static const ClientEvent IsEnlargeEvent;
};

}  // namespace xq
