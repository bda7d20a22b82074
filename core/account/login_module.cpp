/*
 * Chooses between two login routes, the account pass and the host's own login, and ties the result
 * to the client. Init picks up the host's login data, registers the connect and logout listeners
 * and, on the account-pass route, waits for the automatic login before start-up goes on. Login
 * later hands out LoginData or asks for a new login. Logout only asks the host, while the host's
 * logout event runs DoLogout, which tells the player and network modules.
 */
#include "core/account/login_module.h"

#include <utility>

#include "core/account/account_link.h"
#include "core/account/kv_pass_login.h"
#include "core/account/kv_pass_ui.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/native/native_module.h"
#include "core/player/player_module.h"

namespace xq {
namespace {

constexpr const char* kLogoutEvent = "User.Logout";

}  // namespace

std::string_view LoginModule::ModuleName() const {
  return "LoginModule";
}

bool LoginModule::UseKavo() const {
  const Client* client = Client::Ins();
  return storedKavoUser_ || (client && client->Config && client->Config->UseKavo);
}

std::string LoginModule::KavoAppID() const {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->KavoAppID : std::string();
}

void LoginModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  Client* client = Client::Ins();
  if (client && client->Native) LoginData = client->Native->TakeLoginData();
  onConnect_ = NetworkModule::EvtConnect.Register(
      [this](const ClientEvent&, const EventArgs&) { OnConnect(); });
  if (client && client->Native) {
    onLogout_ =
        client->Native->RegisterEvent(kLogoutEvent, [this](const JObjectPtr&) { DoLogout(); });
  }
  // Must be read before the first UseKavo call, which depends on it: a stored user selects the
  // account pass even when the configuration's switch is off.
  storedKavoUser_ = !KVPassLogin::Username().empty();
  if (!UseKavo()) {
    done();
    return;
  }
  KVPassLogin::SetAppID(KavoAppID());
  KVPassLogin::AutoLogin([this, done = std::move(done)](JObjectPtr data) {
    // Stored before done, because done lets start-up go on and may lead straight to code that
    // reads LoginData. An empty answer also replaces what the host gave, so Login then opens the
    // panel.
    LoginData = data;
    done();
    const Client* now = Client::Ins();
    if (data && !KVPassLogin::isBindCard && now && now->Config && now->Config->KVBindCard) {
      KVPassUI::Show(KavoAppID(), nullptr, KVPassUIType::BindCard, nullptr);
    }
  });
}

void LoginModule::Destroy() {
  // The exchange leaves 0 behind, so a second Destroy has no old handle to give back.
  NetworkModule::EvtConnect.Remove(std::exchange(onConnect_, 0));
  Client* client = Client::Ins();
  if (client && client->Native && onLogout_) {
    client->Native->RemoveEvent(kLogoutEvent, std::exchange(onLogout_, 0));
  }
}

void LoginModule::OnConnect() {
  Client* client = Client::Ins();
  // A connection is also announced before an account is logged in; with an ID of 0 or less, the
  // account link is left as it is.
  if (!client || !client->Player || client->Player->Me.ID <= 0) return;
  AccountLink::SetAccount(std::to_string(client->Player->Me.ID), client->Player->Me.Name);
  AccountLink::UpdateProducts();
}

void LoginModule::Login(bool isAuto, std::function<void(JObjectPtr)> cb) {
  if (UseKavo()) {
    // The automatic login's data is not used yet: the start screen's login takes it.
    if (LoginData) {
      cb(LoginData);
      return;
    }
    KVPassUI::Show(KavoAppID(), std::move(cb), KVPassUIType::Login, nullptr);
    return;
  }
  NativeModule* native = Client::Ins()->Native;
  if (!native) {
    cb(nullptr);
    return;
  }
  const JObjectPtr ext = JObject::New();
  ext->Add("autoVisitor", isAuto);
  ext->Add("deviceid", native->GetDeviceID());
  native->Login(ext, [cb = std::move(cb)](const JObjectPtr& answer) { cb(answer); });
}

void LoginModule::Logout() {
  AccountLink::ClearProducts();
  if (NativeModule* native = Client::Ins()->Native) native->Logout();
}

void LoginModule::DoLogout() {
  Client* client = Client::Ins();
  if (!client) return;
  // Set first: the link's close must not read as a lost connection.
  if (client->Player) client->Player->LoginOut = true;
  if (client->Network) client->Network->OnLogout();
}

void LoginModule::OpenUserCenter() {
  if (!UseKavo()) {
    if (NativeModule* native = Client::Ins()->Native) native->OpenUserCenter();
    return;
  }
  KVPassLogin::SetAppID(KavoAppID());
  KVPassLogin::OpenUserCenter();
}

}  // namespace xq
