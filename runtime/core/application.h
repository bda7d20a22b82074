#pragma once
// What the running application knows about its device and folders, and the requests it makes
// of the system (quit, open a web address). Requests are recorded; a backend may also act on
// URL requests through its handler.

#include <functional>
#include <string>
#include <vector>

namespace rt {

// The kind of device the application runs on; the driver sets it (the desktop by default).
enum class Platform { Desktop, Android };

struct AppFolders {
  std::string assets;      // packaged resources, read-only
  std::string streaming;   // packaged data files read as files, read-only
  std::string persistent;  // the application's own writable folder
};

class AppState {
 public:
  using UrlHandler = std::function<void(const std::string& url)>;

  AppState(AppFolders folders, std::string systemLanguage)
      : folders_(std::move(folders)), systemLanguage_(std::move(systemLanguage)) {}

  const AppFolders& folders() const { return folders_; }
  const std::string& systemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }
  // 0..1, or -1 where the level cannot be read (the desktop).
  float batteryLevel() const { return batteryLevel_; }
  void SetBatteryLevel(float level) { batteryLevel_ = level; }
  bool internetReachable() const { return internetReachable_; }
  void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }
  Platform platform() const { return platform_; }
  void SetPlatform(Platform platform) { platform_ = platform; }
  // The package identifier, which names the host app's activity class ("xiangqi" by default).
  const std::string& identifier() const { return identifier_; }
  void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  // The engine's own device id: a random UUID made on first use and kept in
  // "<persistent>/device_id".
  const std::string& deviceUniqueIdentifier();
  bool isFocused() const { return focused_; }
  bool isPaused() const { return paused_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void SetUrlHandler(UrlHandler handler) { urlHandler_ = std::move(handler); }

 private:
  friend class World;
  AppFolders folders_;
  std::string systemLanguage_;
  float batteryLevel_ = -1;
  bool internetReachable_ = true;
  Platform platform_ = Platform::Desktop;
  std::string identifier_ = "xiangqi";
  std::string deviceId_;
  bool focused_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  std::vector<std::string> openedUrls_;
  UrlHandler urlHandler_;
};

// The running world's application state (throws std::logic_error when no world runs).
namespace Application {
const std::string& assetsPath();
const std::string& streamingAssetsPath();
const std::string& persistentDataPath();
const std::string& systemLanguage();
float batteryLevel();
bool internetReachable();
Platform platform();
const std::string& identifier();
const std::string& deviceUniqueIdentifier();
bool isFocused();
bool isPaused();
void Quit();
void OpenURL(const std::string& url);
}  // namespace Application

}  // namespace rt
