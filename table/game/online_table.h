#pragma once
// What the game object asks of the table screen that shows an online or stall desk.

#include <memory>
#include <string>

#include "table/game/game_types.h"

namespace xq {

class OnlineTable {
 public:
  virtual ~OnlineTable() = default;
  // The table's own waiting mark while an own move waits for the server.
  virtual void ShowWaiting() = 0;
  virtual void HideWaiting() = 0;
  // Rebuilds the table from the server's desk.
  virtual void RefreshOnline(std::shared_ptr<DeskInfo> desk) = 0;
  // The name of the desk's online mode ("Normal5"), the "模式" of the desk's analytics events.
  virtual std::string ModeName() const = 0;
};

}  // namespace xq
