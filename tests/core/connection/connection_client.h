#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/desktop_host.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {

class Client;
class NetworkModule;

namespace testing {

// The client with its real module list over the desktop host, in a test world on the packaged
// menu scene (the main stack, the tips, the busy indicator), talking to a real game server.
// Frames are stepped with short real pauses, so that the link's socket events get through.
class ConnectionClient {
 public:
  struct Options {
    std::string data;        // the persistent folder; a fresh one when empty
    std::string hostScript;  // the desktop host's script text; none when empty
    // The link's clock (realtimeSinceStartup) in milliseconds, moved by the test; the live
    // clock when false.
    bool virtualRealtime = false;
  };

  explicit ConnectionClient(Options options);
  ~ConnectionClient();
  // A client with the program's modules, started for the server at `url` and stepped until its
  // first login (a failed expectation when none comes in time).
  static std::unique_ptr<ConnectionClient> LoggedIn(const std::string& url, Options options);
  static std::unique_ptr<ConnectionClient> LoggedIn(const std::string& url);

  // Creates the client for the server at `url`, counts its connection events from the start,
  // and steps until it has started.
  void Start(const std::string& url);
  int connects() const { return connects_; }
  int disconnects() const { return disconnects_; }
  void Step(int frames = 1);
  // Steps until `ready` holds or `limitSeconds` of real time have passed; false then.
  bool StepUntil(const std::function<bool()>& ready, double limitSeconds = 10);
  // Steps for about `seconds` of real time.
  void StepFor(double seconds);
  // Moves the link's virtual clock.
  void AdvanceRealtime(int64_t ms) { realtimeMs_ += ms; }

  rt::test::World& world() { return world_; }
  DesktopHost& host() { return *host_; }
  Client& client();
  NetworkModule& network();
  // How many log lines contain `part`.
  int CountLogs(const std::string& part) const;

 private:
  test::InstalledTestKeys keys_;
  rt::test::World world_;
  std::atomic<double> hostNow_{0};
  std::atomic<int64_t> realtimeMs_{0};
  std::unique_ptr<DesktopHost> host_;
  int connects_ = 0, disconnects_ = 0;
};

}  // namespace testing
}  // namespace xq
