#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "host/desktop_host.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {

class Client;
class ModMenu;

namespace testing {

// The client as the program boots it: the packaged menu scene's root module makes and starts
// it, over the desktop host, with the game server at `serverUrl`. Frames are stepped with short
// real pauses, so that the link's socket events get through.
class MenuClient {
 public:
  struct Options {
    std::string serverUrl = "ws://127.0.0.1:1";  // nobody answers there
    std::string systemLanguage = "en";
  };

  explicit MenuClient(Options options);
  ~MenuClient();

  void Step(int frames = 1);
  // Steps until `ready` holds or `limitSeconds` of real time have passed; false then.
  bool StepUntil(const std::function<bool()>& ready, double limitSeconds = 10);
  void StepFor(double seconds);
  // Steps until the client has started (the start screen is shown).
  bool Booted();

  rt::test::World& world() { return world_; }
  DesktopHost& host() { return *host_; }
  // Null until the scene has made one.
  Client* client();
  ModMenu& root();
  int CountLogs(const std::string& part) const;

 private:
  test::InstalledTestKeys keys_;
  rt::test::World world_;
  std::atomic<double> hostNow_{0};
  std::unique_ptr<DesktopHost> host_;
};

}  // namespace testing
}  // namespace xq
