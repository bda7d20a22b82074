/*
 * Turns frame time into calls on the static client. Each frame polls the requests, then advances
 * separate timers for uploads, heartbeats and saving the session. The first two stand still while
 * the network is unreachable, but the session is saved regardless.
 */
#include "platform/gamecenter/zgame_center_component.h"

#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/application.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/time.h"
#include "runtime/core/world.h"

namespace xq {

rt::Ref<ZGameCenterComponent> ZGameCenterComponent::Create() {
  rt::GameObject* object = rt::GameObject::Create("ZGameCenter");
  rt::World::Get().DontDestroyOnLoad(object);
  return object->AddComponent<ZGameCenterComponent>();
}

void ZGameCenterComponent::Update() {
  ZGameCenter::PollRequests();
  const double dt = rt::Time::unscaledDeltaTime();
  if (rt::Application::internetReachable()) {
    checkSendLogTimer_ += dt;
    if (checkSendLogTimer_ >= 1) {
      checkSendLogTimer_ = 0;
      const int64_t now = rt::Clock::UnixSeconds();
      // The time moves only when an upload really started, so a refused try is repeated at the
      // next one-second check instead of waiting out the interval.
      if (now - lastSendLog_ > ZGameCenter::LOG_SEND_INTERVAL && ZGameCenter::SendLogs())
        lastSendLog_ = now;
    }
    if (ZGameCenter::HeartbeatInterval() > 0) {
      heartbeatTimer_ += dt;
      if (heartbeatTimer_ >= ZGameCenter::HeartbeatInterval()) {
        heartbeatTimer_ = 0;
        ZGameCenter::SendAlive();
      }
    }
  }
  setAliveTimer_ += dt;
  if (setAliveTimer_ >= 5) {
    setAliveTimer_ = 0;
    ZGameCenter::SaveSession();
  }
}

void ZGameCenterComponent::OnApplicationPause(bool paused) {
  // A return from pause before an app config exists is ignored, as there is no session to resume.
  if (paused) {
    ZGameCenter::StoreAliveTime();
  } else if (ZGameCenter::AppConfig() != nullptr) {
    ZGameCenter::ResumeFromPause();
  }
}

void ZGameCenterComponent::OnDestroy() {
  ZGameCenter::StoreAliveTime();
}

}  // namespace xq
