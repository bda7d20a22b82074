#pragma once
// The connect dialog: runs a login, then an action that needs the game server. The action is
// held by the connection module, so it still runs after a later login when this dialog has
// closed without one.

#include <functional>
#include <string>
#include <vector>

#include "core/client/client_event.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/registry.h"

namespace xq {

class ConnectDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(ConnectDialog, ZUI::UIBehaviour)

 public:
  static const std::vector<std::string> UINames;

  // Logged in: runs `onConnect` at once and opens nothing. Otherwise opens the dialog over
  // the current screens.
  static void Show(std::function<void()> onConnect);

  void OnUIShowArgs(std::function<void()> onConnect);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&ConnectDialog::OnUIShowArgs); }
  void OnUIClose() override;

  void Methods(rt::MethodTable& m) override;

 private:
  static void Close();
  void StopListening();
  // The cancel control: the login goes on without the dialog.
  void OnCancelClick() { Close(); }

  ListenerHandle onConnected_ = 0, onLoginFail_ = 0;
};

}  // namespace xq
