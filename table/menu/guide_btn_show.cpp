/*
 * Decides from the player's game counts whether the phone invitation appears. Check asks the
 * server and, when the count suffices, stores the configured switch in showGuide and calls Show,
 * which reveals the buttons and opens the dialog once per instance.
 */
#include "table/menu/guide_btn_show.h"

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/system_module.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "social/friends/full_player_info.h"
#include "table/menu/guide_mobile_dialog.h"

namespace xq {

void GuideBtnShow::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("childObj", childObj);
}

void GuideBtnShow::Check() {
  Client* client = Client::Ins();
  if (!client || !client->Network || !client->Player) return;
  JObjectPtr param = JObject::New();
  param->Add("id", client->Player->Me.ID);
  rt::Ref<GuideBtnShow> self = this;
  client->Network->Req("User.GetUserInfo", param, true, [self](const RPCResp& resp) {
    if (!resp.Success() || !resp.Ret->IsObject()) return;
    const FullPlayerInfo info(resp.Ret->AsObject());
    const Client* now = Client::Ins();
    if (!now || !now->System || !now->Config) return;
    // Draws count as games too: with a needed count of 10, 4 wins, 3 losses and 2 draws make 9 and
    // stop here.
    if (info.Win + info.Lose + info.Draw < now->System->NeedGameCount) return;
    // Being static, the switch is kept even when this object has gone before the reply arrives.
    showGuide = now->Config->Guide;
    if (self) self->Show();
  });
}

void GuideBtnShow::Show() {
  if (!showGuide) return;
  if (!defaultClick) {
    GuideMobileDialog::Show();
    defaultClick = true;
  }
  for (const rt::Ref<rt::GameObject>& child : childObj)
    if (child) child->SetActive(true);
}

}  // namespace xq
