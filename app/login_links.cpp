/*
 * Fills three sets of callbacks: the account links, the menu's login entries and one network hook.
 * The account links are built fresh and installed whole, while the other two sets are extended, so
 * entries placed there by other installers remain. Callbacks that need a module do nothing while
 * the client or that module is absent.
 */
#include "app/login_links.h"

#include <utility>

#include "core/account/account_link.h"
#include "core/account/age_reminder_dialog.h"
#include "core/account/upgrade_old_version.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/menu/menu_links.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "platform/analytics/analytics_module.h"
#include "shop/payment/iap_module.h"

namespace xq {

void InstallLoginLinks() {
  AccountLinks links;
  links.setAccount = [](const std::string& id, const std::string& name) {
    Client* client = Client::Ins();
    if (client && client->Analytcs) client->Analytcs->SetAccount(id, name);
  };
  links.updateProducts = [] {
    Client* client = Client::Ins();
    if (client && client->IAP) client->IAP->UpdateProducts(nullptr);
  };
  links.clearProducts = [] {
    Client* client = Client::Ins();
    if (client && client->IAP) client->IAP->ClearProducts();
  };
  // The activity notice is not built yet: the alert carries the same title, text and answer,
  // and must be answered.
  links.showNotice = [](const std::string& title, const std::string& text,
                        std::function<void()> onConfirm) {
    CommonDialog::Show(title, text, std::nullopt, std::nullopt, std::move(onConfirm), nullptr,
                       false);
  };
  AccountLink::Install(std::move(links));

  // This is the shared installed object, so the assignments take effect at once and need no
  // install call.
  MenuLinks& menu = MenuLinks::Installed();
  menu.upgradeOldVersion = &UpgradeOldVersion::UpgradeAtFirstLogin;
  menu.needMergeAccount = &UpgradeOldVersion::NeedMergeAccount;
  menu.showAgeReminder = &AgeReminderDialog::Show;

  // Starts from a copy of the hooks already installed, because installing an otherwise empty set
  // would drop the login and profile hooks of InstallNetworkHooks.
  NetworkModule::Hooks hooks = NetworkModule::hooks();
  hooks.mergeOldAccount = [] { UpgradeOldVersion::MergeAccount(nullptr); };
  NetworkModule::InstallHooks(std::move(hooks));
}

}  // namespace xq
