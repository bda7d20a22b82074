#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace rt {
class HostClass;
}

namespace xq {

struct DesktopHostOptions {
  std::filesystem::path dataFolder;  // the host keeps its device id in "<data>/host/device_id"
  std::optional<std::filesystem::path> scriptFile;
  std::optional<std::filesystem::path> journalFile;
  // Pages (web views, the review page, the user centre) are opened only when set, and only
  // http and https addresses.
  bool openPages = false;
  std::optional<std::string> reviewUrl;
  std::optional<std::string> userCenterUrl;
  // The package identifier the activity class is registered under ("<identifier>.AppActivity").
  std::string identifier = "xiangqi";
  // Seconds, read from both threads; a steady clock from the host's start when empty.
  std::function<double()> clock;
  // Opens an allowed page; "xdg-open URL" (no shell) when empty.
  std::function<void(const std::string& url)> openPage;
};

// The desktop stand-in for the host app. It registers its classes with the engine's host
// bridge while it exists. Calls arrive on the caller's thread and direct results return
// there; every callback answer and event is sent from the host's own thread, delay 0 included.
// The script's answers and options replace the defaults (docs/host.md).
class DesktopHost {
 public:
  // Throws HostScriptError for a script that cannot be used; nothing runs then.
  explicit DesktopHost(DesktopHostOptions options);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Raises a host event from the host's thread.
  void RaiseEvent(std::string name, std::string content);
  // Blocks until the host's thread has sent everything due at the host clock's present time.
  void WaitIdle();
  // A copy of the journal: {"t", "call", "args"}, {"t", "callback", "content"}, {"t", "event",
  // "content"}.
  std::vector<JObjectPtr> Journal() const;
  // The host's own device id.
  const std::string& DeviceId() const;

  class Impl;

 private:
  std::shared_ptr<Impl> impl_;
  std::shared_ptr<rt::HostClass> nativeClass_;
  std::shared_ptr<rt::HostClass> activityClass_;
};

}  // namespace xq
