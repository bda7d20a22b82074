/*
 * Runs a whole client in a test world with a desktop host beside it. The constructor builds the
 * world, the host and the menu scene, Start() creates the client for one server and waits until it
 * has started, and LoggedIn() also waits for the first connect. The waiting goes through Step(),
 * which moves world and host together. A caller that wants its own module list installs it after
 * the constructor and before Start().
 */
#include "tests/core/connection/connection_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "framework/localization/localization.h"
#include "framework/ui/stack/mod_menu.h"
#include "tests/support/host/hosted_steps.h"
#include "tests/support/host/test_host_options.h"

namespace xq::testing {
ConnectionClient::ConnectionClient(Options options)
    : world_({.assets = XQ_PACKAGED_ASSETS, .data = options.data, .systemLanguage = "en"}) {
  if (options.virtualRealtime) {
    // The clock is kept in whole milliseconds and given out in seconds, so AdvanceRealtime(2500)
    // moves it by 2.5.
    world_.SetRealtime([this] { return static_cast<double>(realtimeMs_.load()) / 1000; });
  }
  host_ = std::make_unique<DesktopHost>(
      test::TestHostOptions(world_.dataPath(), options.hostScript, hostNow_));
  InstallClientAssembly();
  Localization::StartUp();
  world_.LoadScene("Scenes/Menu");
  // The start screen's page: the main stack never closes its last group.
  ZUI::ModMenu& menu = *ZUI::ModMenu::Ins;
  // The flag is down for this one page and goes up again for those the tests open later.
  menu.CreateGroupObject = false;
  menu.Cover({"UI/AlphaBGBlock"}, false);
  menu.CreateGroupObject = true;
}

ConnectionClient::~ConnectionClient() {
  // The client goes first, while world and host still stand, then one more frame runs, and only
  // then is the host released.
  if (Client* client = Client::Ins()) client->Destroy();
  world_.Step();
  host_.reset();
}

std::unique_ptr<ConnectionClient> ConnectionClient::LoggedIn(const std::string& url,
                                                             Options options) {
  auto run = std::make_unique<ConnectionClient>(std::move(options));
  Client::InstallModuleAssembly(AddClientModules);
  run->Start(url);
  EXPECT_TRUE(run->StepUntil([&] { return run->connects() >= 1; })) << "no login";
  return run;
}

std::unique_ptr<ConnectionClient> ConnectionClient::LoggedIn(const std::string& url) {
  return LoggedIn(url, Options{});
}

void ConnectionClient::Start(const std::string& url) {
  bool started = false;
  Client* client = Client::Create();
  client->Config->ServerURL = url;
  client->Config->Log = true;
  // Registered before Init, so that no connection event can come before the counters listen.
  NetworkModule::EvtConnect.Register([this](const ClientEvent&, const EventArgs&) { ++connects_; });
  NetworkModule::EvtDisconnect.Register(
      [this](const ClientEvent&, const EventArgs&) { ++disconnects_; });
  client->Init([&started] { started = true; });
  // An exception, unlike a failed expectation, also stops a fixture whose constructor calls
  // Start().
  if (!StepUntil([&started] { return started; })) {
    throw std::runtime_error("the client did not start");
  }
}

void ConnectionClient::Step(int frames) {
  test::StepWithHost(world_, *host_, hostNow_, frames);
}

bool ConnectionClient::StepUntil(const std::function<bool()>& ready, double limitSeconds) {
  return test::StepUntil([this] { Step(); }, ready, limitSeconds);
}

void ConnectionClient::StepFor(double seconds) {
  // The condition never holds, so StepUntil runs to its limit; its false is expected and dropped.
  StepUntil([] { return false; }, seconds);
}

Client& ConnectionClient::client() {
  // Needs the client that Start() creates, as does network().
  return *Client::Ins();
}

NetworkModule& ConnectionClient::network() {
  return *Client::Ins()->Network;
}

int ConnectionClient::CountLogs(const std::string& part) const {
  int count = 0;
  for (const rt::LogLine& line : world_.Logs()) {
    if (line.text.find(part) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace xq::testing
