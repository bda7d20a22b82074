/*
 * Shows a dialog while a login runs behind it. Show passes the action through the overlay's
 * arguments to OnUIShowArgs, which stores it in the network module, listens for both login
 * outcomes and starts the login. Either event closes the dialog, and closing takes the listeners
 * off.
 */
#include "core/connection/connect_dialog.h"

#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/banner_hook.h"
#include "runtime/core/methods.h"

namespace xq {
namespace {

NetworkModule* Network() {
  Client* client = Client::Ins();
  return client ? client->Network : nullptr;
}

}  // namespace

const std::vector<std::string> ConnectDialog::UINames = {"UI/AlphaBGBlock", "UI/ConnectDialog"};

void ConnectDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnCancelClick", &ConnectDialog::OnCancelClick);
}

void ConnectDialog::Show(std::function<void()> onConnect) {
  NetworkModule* network = Network();
  if (network && network->IsLogin) {
    if (onConnect) onConnect();
    return;
  }
  if (ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("ConnectDialog")) {
    menu->Overlay(UINames, rt::MakeArgs(std::move(onConnect)));
  }
}

void ConnectDialog::OnUIShowArgs(std::function<void()> onConnect) {
  NetworkModule* network = Network();
  if (!network) return;
  // Tested again because a login may finish between Show and this call; LoginGame would then
  // return at once and start nothing that closes the dialog.
  if (network->IsLogin) {
    if (onConnect) onConnect();
    Close();
    return;
  }
  // Overwriting handles from an earlier showing would leave those listeners registered with no way
  // to remove them.
  StopListening();
  const auto close = [](const ClientEvent&, const EventArgs&) { Close(); };
  onConnected_ = NetworkModule::EvtConnect.Register(close);
  onLoginFail_ = NetworkModule::EvtLoginFail.Register(close);
  // Stored before the login starts, so it is in place however soon that completes; it replaces an
  // action stored earlier.
  network->OnConnectedCallBack(std::move(onConnect));
  network->LoginGame(false);
  BannerHook::ShowBanner("");
}

void ConnectDialog::OnUIClose() {
  StopListening();
  UIBehaviour::OnUIClose();
}

void ConnectDialog::Close() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

void ConnectDialog::StopListening() {
  NetworkModule::EvtConnect.Remove(std::exchange(onConnected_, 0));
  NetworkModule::EvtLoginFail.Remove(std::exchange(onLoginFail_, 0));
}

}  // namespace xq
