/*
 * Boots the client from the menu scene and drives the hot update. Start creates the client and
 * waits for its modules; OnClientReady then opens the start screen and asks for an update check.
 * The updater reports back through the listener methods, which move hasPatch from 0 to 1 to 2, and
 * a restart follows once it is 2 and the main menu is showing.
 */
#include "core/menu/mod_menu.h"

#include <sstream>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/services.h"
#include "core/connection/disconnect_watcher.h"
#include "core/connection/network_module.h"
#include "core/menu/menu_links.h"
#include "core/menu/start_board.h"
#include "core/native/native_module.h"
#include "framework/focus/focus_manager.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/update/update_manager.h"
#include "runtime/core/clock.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"

namespace xq {
namespace {

// Forwards each call to the UpdateManager singleton and holds no state of its own.
class SharedUpdater final : public ModMenu::Updater {
 public:
  void Init(int32_t versionCode, bool enable) override {
    UpdateManager::Ins().Init(versionCode, enable);
  }
  void CheckUpdate(const std::string& url, JObjectPtr query, IUpdateListener* listener) override {
    UpdateManager::Ins().CheckUpdate(url, std::move(query), listener);
  }
  void GoToMainUpdate() override { UpdateManager::Ins().GoToMainUpdate(); }
  void GotoPatchUpdate() override { UpdateManager::Ins().GotoPatchUpdate(); }
};

// Not owned: the installer must keep the object alive until it installs another or null.
ModMenu::Updater* installedUpdater = nullptr;

}  // namespace

void ModMenu::InstallUpdater(Updater* updater) {
  installedUpdater = updater;
}

ModMenu::Updater& ModMenu::updater() {
  static SharedUpdater shared;
  return installedUpdater ? *installedUpdater : shared;
}

void ModMenu::Start() {
  if (rt::RectTransform* parent = transform()->parent()) {
    // The picture is a sibling of this node, so it is searched for from the parent.
    if (rt::RectTransform* picture = parent->Find("Loading")) loading = picture->gameObject();
  }
  // A tool that opens the scene to look at it has no client to boot, and a client made before
  // the scene (a test's own) stays the only one: the stack is all they use, and nothing loads.
  if (!Client::HasModuleAssembly() || Client::Ins()) {
    if (rt::GameObject* picture = loading.get()) rt::Destroy(picture);
    return;
  }
  // OnDestroy reads this to unload the dictionary only for a stack that got past the test above.
  booted_ = true;
  Localization::StartUp();
  Client* client = Client::Create();
  ZPlugin::Focus::FocusManager::Ins()->SetEnable(client->Config->TVMode);
  updater().Init(client->Config->VersionCode, false);
  client->Init([this] { OnClientReady(); });
  gameObject()->AddComponent<DisconnectWatcher>();
}

void ModMenu::OnClientReady() {
  // The import runs before the services load and before the start screen can begin a login.
  if (const auto& upgrade = MenuLinks::Installed().upgradeOldVersion) upgrade();
  if (rt::GameObject* picture = loading.get()) rt::Destroy(picture);
  Services::LoadServices();
  StartBoard::Show();
  CheckUpdateIfNeed();
  // The link is tested before the call because calling an empty std::function throws.
  if (const auto& needMerge = MenuLinks::Installed().needMergeAccount; needMerge && needMerge()) {
    OfferAccountMerge();
  }
}

void ModMenu::OfferAccountMerge() {
  // Confirming logs in with true; declining stores "OldAccountImport" as true.
  CommonDialog::Confirm(
      LocalizedUtil::t("confirm_merge"),
      [] {
        if (Client* client = Client::Ins()) client->Network->LoginGame(true);
      },
      [] { PlayerPrefsAES::SetBool("OldAccountImport", true); }, true);
}

void ModMenu::CheckUpdateIfNeed() {
  // passUpdateTime starts at 0, so the first check goes through. After a pass at second T, a check
  // at T + 10800 is still skipped and one at T + 10801 runs.
  if (rt::Clock::UnixSeconds() - passUpdateTime <= kUpdateCheckInterval) return;
  Client* client = Client::Ins();
  if (!client) return;
  auto query = JObject::New();
  query->Add("appId", client->Config->ZGameAppID);
  query->Add("pkgType", client->Native->GetPkgType());
  query->Add("udid", client->Native->GetDeviceID());
  updater().CheckUpdate(client->Config->CheckUpdateURL.value_or(""), query, this);
}

void ModMenu::RestartIfUpdate() {
  const auto& inMainBoard = MenuLinks::Installed().inMainBoard;
  // A ready patch stays at 2 while the player is elsewhere, so a later call from the main menu can
  // still restart.
  if (hasPatch != 2 || !inMainBoard || !inMainBoard()) return;
  // Cleared before the restart so that a repeated call does not start another.
  hasPatch = 0;
  Client::RestartGame();
}

void ModMenu::OnPassUpdate() {
  passUpdateTime = rt::Clock::UnixSeconds();
  // A pass that follows a found patch means the patch is in place; a pass with hasPatch at 0 only
  // renews the time.
  if (hasPatch == 1) hasPatch = 2;
  RestartIfUpdate();
}

void ModMenu::OnFindMainUpdate(const std::string&) {
  updater().GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
  std::ostringstream line;
  line << "Find patch: " << info << ", " << size;
  rt::Log::Info(line.str());
  // Set before the fetch begins, so a pass reported during that call already finds 1.
  hasPatch = 1;
  updater().GotoPatchUpdate();
}

void ModMenu::OnError(const std::string& error) {
  // The logged prefix is Chinese for "hot update error". hasPatch and the pass time keep their
  // values.
  rt::Log::Error("热更新出错: " + error);
}

void ModMenu::OnApplicationPause(bool paused) {
  // Returning to the foreground rechecks only after some check has passed, and the interval still
  // applies.
  if (!paused && passUpdateTime != 0) CheckUpdateIfNeed();
}

void ModMenu::OnDestroy() {
  ZUI::ModMenu::OnDestroy();
  if (booted_) LocalizedDict::Ins().UnLoad();
}

}  // namespace xq
