/*
 * Carries out the application's URL requests and device id lookup, and offers free functions that
 * forward to the running world's AppState. The forwarders find the world anew on each call and
 * keep nothing themselves. Those that return strings hand out references into the AppState, so
 * they must not be held beyond its life.
 */
#include "runtime/core/application.h"

#include "runtime/core/device_id.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {

void AppState::OpenURL(const std::string& url) {
  // Recorded before the handler runs, so the request is kept even if the handler throws.
  openedUrls_.push_back(url);
  if (urlHandler_) Guarded("URL handler", [&] { urlHandler_(url); });
}

const std::string& AppState::deviceUniqueIdentifier() {
  // The file is consulted on the first call only; later calls return the id kept in memory.
  if (deviceId_.empty()) {
    deviceId_ = LoadOrCreateDeviceId(std::filesystem::path(folders_.persistent) / "device_id");
  }
  return deviceId_;
}

namespace Application {
const std::string& assetsPath() {
  return World::Get().app().folders().assets;
}
const std::string& streamingAssetsPath() {
  return World::Get().app().folders().streaming;
}
const std::string& persistentDataPath() {
  return World::Get().app().folders().persistent;
}
const std::string& systemLanguage() {
  return World::Get().app().systemLanguage();
}
float batteryLevel() {
  return World::Get().app().batteryLevel();
}
bool internetReachable() {
  return World::Get().app().internetReachable();
}
Platform platform() {
  return World::Get().app().platform();
}
const std::string& identifier() {
  return World::Get().app().identifier();
}
const std::string& deviceUniqueIdentifier() {
  return World::Get().app().deviceUniqueIdentifier();
}
bool isFocused() {
  return World::Get().app().isFocused();
}
bool isPaused() {
  return World::Get().app().isPaused();
}
// Only raises a flag, so the caller's code carries on after it.
void Quit() {
  Log::Info("quit requested");
  World::Get().app().RequestQuit();
}
void OpenURL(const std::string& url) {
  World::Get().app().OpenURL(url);
}
}  // namespace Application

}  // namespace rt
