/*
 * Quits the app on Escape or a click, through the host or after a confirmation. Both inputs end in
 * DoQuit. The pause and resume callbacks maintain `isBeCover`, which blocks the key and the dialog
 * while another screen is on top, and `isShowDialog` prevents a second dialog.
 */
#include "platform/device/quit_game_in_andorid.h"

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "runtime/core/application.h"
#include "runtime/core/main_thread.h"
#include "runtime/input/input.h"

namespace xq {

void QuitGameInAndorid::Update() {
  if (rt::Input::GetKeyUp(rt::Key::Escape) && !isBeCover) DoQuit();
}

void QuitGameInAndorid::OnPointerClick(rt::PointerEventData&) {
  DoQuit();
}

void QuitGameInAndorid::DoQuit() {
  Client* client = Client::Ins();
  // Tested before the two flags, so on this path a click reaches the host without regard to them
  // and no dialog opens.
  if (client && client->Config && client->Config->SupportQuit) {
    if (client->Native) client->Native->Quit();
    return;
  }
  if (isShowDialog || isBeCover) return;
  isShowDialog = true;
  // The dialog may outlast this component, so the cancel callback tests a Ref before it clears the
  // flag.
  const rt::Ref<QuitGameInAndorid> self(this);
  CommonDialog::Confirm(
      LocalizedUtil::t("Quit_Game"), [] { rt::Application::Quit(); },
      [self] {
        if (self) self->isShowDialog = false;
      },
      true);
}

void QuitGameInAndorid::OnUIPause(bool) {
  isBeCover = true;
}

void QuitGameInAndorid::OnUIResume(bool) {
  // A frame later: the release that closed the covering screen is still this frame's.
  rt::NextFrame([self = rt::Ref<QuitGameInAndorid>(this)] {
    if (self) self->isBeCover = false;
  });
}

}  // namespace xq
