/*
 * Boots the packaged menu scene over a desktop host for tests and takes it down again. The
 * constructor puts host, client assembly and configuration in place before it loads the scene,
 * whose root module makes the client. The waiting helpers all come down to Step, which moves
 * world, host and host clock on together.
 */
#include "tests/core/menu/menu_client.h"

#include <stdexcept>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/menu/mod_menu.h"
#include "framework/json/jtoken.h"
#include "framework/ui/stack/mod_menu.h"
#include "tests/support/host/hosted_steps.h"
#include "tests/support/host/test_host_options.h"

namespace xq::testing {

MenuClient::MenuClient(Options options)
    : world_({.assets = XQ_PACKAGED_ASSETS, .systemLanguage = options.systemLanguage}) {
  host_ = std::make_unique<DesktopHost>(test::TestHostOptions(world_.dataPath(), "", hostNow_));
  InstallClientAssembly();
  JObjectPtr override = JObject::New();
  override->Add("ServerURL", options.serverUrl);
  ClientConfig::SetPackagedOverride(override);
  // A static that outlives a client: zeroed so that a check passed in an earlier test does not
  // count here.
  ModMenu::passUpdateTime = 0;
  world_.LoadScene("Scenes/Menu");
}

MenuClient::~MenuClient() {
  // The client goes first and one more frame runs while the host still exists.
  if (Client* made = Client::Ins()) made->Destroy();
  world_.Step();
  host_.reset();
  ClientConfig::SetPackagedOverride(nullptr);
}

void MenuClient::Step(int frames) {
  test::StepWithHost(world_, *host_, hostNow_, frames);
}

bool MenuClient::StepUntil(const std::function<bool()>& ready, double limitSeconds) {
  return test::StepUntil([this] { Step(); }, ready, limitSeconds);
}

void MenuClient::StepFor(double seconds) {
  // The condition never holds, so the time limit ends the wait and the false result is expected.
  StepUntil([] { return false; }, seconds);
}

bool MenuClient::Booted() {
  return StepUntil([] { return Client::IsInited(); });
}

Client* MenuClient::client() {
  return Client::Ins();
}

ModMenu& MenuClient::root() {
  auto* menu = dynamic_cast<ModMenu*>(ZUI::ModMenu::Ins);
  if (!menu) throw std::logic_error("the menu scene has no root module");
  return *menu;
}

int MenuClient::CountLogs(const std::string& part) const {
  int count = 0;
  for (const rt::LogLine& line : world_.Logs()) {
    if (line.text.find(part) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace xq::testing
