/*
 * Ties a button to the host's account linking and disables it once linked. Awake subscribes to the
 * click and restores the button's state from the stored flag; a successful answer to OnClick sets
 * that flag and greys the button.
 */
#include "platform/device/sns_button.h"

#include "core/client/client.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/widgets/ui_grey.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/button.h"

namespace xq {

void SNSButton::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("snsName", snsName);
}

void SNSButton::Awake() {
  snsButton = gameObject()->GetComponent<rt::Button>();
  if (!snsButton) return;
  clickListener_ = snsButton->onClick.AddListener([this] { OnClick(); });
  // The second argument is true while the button can be used: with no stored flag, `!false` leaves
  // it enabled.
  UiGrey::SetBtnDisableGrey(*snsButton, !PlayerPrefsAES::GetBool(SnsState, false),
                            rt::Color::White());
}

void SNSButton::OnDestroy() {
  // The listener captures a bare `this`, so it must not stay on a button that outlives this
  // component.
  if (snsButton) snsButton->onClick.RemoveListener(clickListener_);
}

void SNSButton::OnClick() {
  Client* client = Client::Ins();
  if (!client || !client->Native) return;
  client->Native->ConnectSNS(snsName, [self = rt::Ref<SNSButton>(this)](const JObjectPtr& answer) {
    if (!NativeModule::Succeeded(answer)) {
      CommonTip::Show(LocalizedUtil::t("Connect Failed"));
      return;
    }
    // Stored before the test of `self`, so a link reported after the screen has closed still
    // counts at the next Awake.
    PlayerPrefsAES::SetBool(SnsState, true);
    if (self && self->snsButton)
      UiGrey::SetBtnDisableGrey(*self->snsButton, false, rt::Color::White());
  });
}

}  // namespace xq
