#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop_host.h"
#include "runtime/core/host_bridge.h"

namespace xq::testing {

// What the host sent to the client's callback proxy, and from which thread.
struct Received {
  std::string kind;  // "callback" or "event"
  std::string what;  // the id, or the event's name
  std::string content;
  double at = 0;
  std::thread::id thread;
};

class RecordingProxy final : public rt::HostCallbackProxy {
 public:
  RecordingProxy(std::string interfaceName, const std::atomic<double>& clock)
      : HostCallbackProxy(std::move(interfaceName)), clock_(clock) {}
  void onCallback(int32_t id, const std::string& content) override {
    Add({"callback", std::to_string(id), content, clock_.load(), std::this_thread::get_id()});
  }
  void onEvent(const std::string& evt, const std::string& content) override {
    Add({"event", evt, content, clock_.load(), std::this_thread::get_id()});
  }
  std::vector<Received> Taken() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void Add(Received r) {
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(r));
  }
  const std::atomic<double>& clock_;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
};

// A desktop host over a temporary data folder with a hand-moved clock, reached through the
// bridge the way the client reaches it.
class HostFixture {
 public:
  explicit HostFixture(const std::string& script = "", bool openPages = false);
  ~HostFixture();

  DesktopHostOptions Options(const std::string& script);
  void Make(DesktopHostOptions options);

  DesktopHost& host() { return *host_; }
  rt::HostValue Static(const std::string& className, const std::string& method, rt::HostArgs args);
  rt::HostValue Call(const std::string& method, rt::HostArgs args = {});
  // Moves the clock on and waits until the host has sent what fell due.
  void AdvanceTo(double seconds);

  std::filesystem::path folder;
  std::atomic<double> now{0};
  std::shared_ptr<RecordingProxy> proxy;
  std::vector<std::string> opened;

 private:
  std::unique_ptr<DesktopHost> host_;
};

}  // namespace xq::testing
