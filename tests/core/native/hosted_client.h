#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/jtoken.h"
#include "host/desktop_host.h"
#include "runtime/testing/test_world.h"

namespace xq {

class Client;
class NativeModule;

namespace testing {

// The client with its real module list over the desktop host, in a test world. The host's
// clock follows the world's unscaled time, and every step waits until the host has sent what
// was due, so answers land between frames exactly as their delays say.
class HostedClient {
 public:
  // `script`: the host script's text (none when empty); `data`: the persistent folder (a fresh
  // one when empty).
  explicit HostedClient(const std::string& script = "", const std::string& data = "");
  ~HostedClient();

  // Creates the client and starts it.
  void Start();
  // Starts the client and steps until it has started (at most `maxFrames`).
  void StartAndWait(int maxFrames = 10);
  void Step(int frames = 1);
  void Advance(double seconds);

  rt::test::World& world() { return world_; }
  DesktopHost& host() { return *host_; }
  Client& client();
  NativeModule& native();
  bool started() const { return started_; }

  // The journal's calls of one function, and the answers sent to one callback id.
  std::vector<JObjectPtr> Calls(std::string_view name) const;
  std::vector<JObjectPtr> Answers(int32_t id) const;

 private:
  void HostCatchesUp();

  rt::test::World world_;
  std::atomic<double> now_{0};
  std::unique_ptr<DesktopHost> host_;
  bool started_ = false;
};

}  // namespace testing
}  // namespace xq
