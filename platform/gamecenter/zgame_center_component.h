#pragma once

#include <cstdint>

#include "runtime/core/ref.h"
#include "runtime/core/script.h"

namespace xq {

// Drives the game-center client each frame: polls its requests, starts an upload at most every
// five seconds (checked once a second), sends the heartbeat and keeps the session's alive time.
// Times are real, unscaled seconds; both checks that start at 100 fire on the first frame.
class ZGameCenterComponent : public rt::Script {
 public:
  // On a new object "ZGameCenter" that survives scene loads.
  static rt::Ref<ZGameCenterComponent> Create();

  std::string_view TypeName() const override { return "ZGameCenterComponent"; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  double heartbeatTimer_ = 0;
  double checkSendLogTimer_ = 100;
  int64_t lastSendLog_ = 0;
  double setAliveTimer_ = 100;
};

}  // namespace xq
