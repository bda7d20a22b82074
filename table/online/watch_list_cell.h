#pragma once
// A cell of the lobby's watch list: the watch feature's cell component implements it, and the
// lobby hands each cell one desk entry of "Desk.GetList".

#include "framework/json/jtoken.h"

namespace xq {

class WatchListCell {
 public:
  virtual ~WatchListCell() = default;
  // {"id", "mode", "watcher", "steps", "playTime", "players"}
  virtual void SetData(const JTokenPtr& desk) = 0;
};

}  // namespace xq
