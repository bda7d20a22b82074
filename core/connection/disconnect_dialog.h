#pragma once
// The dialog shown when the connection has stayed down for a while. Once shown it is not
// shown again until a login has succeeded.

#include <string>
#include <vector>

#include "framework/ui/stack/single_ui_behaviour.h"
#include "runtime/core/registry.h"

namespace xq {

class DisconnectDialog final : public ZUI::SingleUiBehaviour<DisconnectDialog> {
  RT_COMPONENT(DisconnectDialog, ZUI::SingleUiBehaviour<DisconnectDialog>)

 public:
  static const std::vector<std::string> UINames;
  // Shown since the last successful login.
  static inline bool hadShow = false;

  // Opens the dialog over the current screens, unless it was shown since the last login, is
  // open, or there is no main stack.
  static void Show();
  // After a successful login: closes the dialog when it is open and allows it again.
  static void HideByConnected();

  void OnUIShow(const rt::Args& args) override;
  void Methods(rt::MethodTable& m) override;

 private:
  void OnCloseClick();
};

}  // namespace xq
