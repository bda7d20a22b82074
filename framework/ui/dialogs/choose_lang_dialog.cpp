/*
 * Ticks the toggle whose object name equals the current language's name, and on the switch click
 * stores the ticked toggle's object name and restarts the client. The object names in the template
 * are therefore data: renaming one changes both the match in OnUIShow and the stored value.
 */
#include "framework/ui/dialogs/choose_lang_dialog.h"

#include "framework/localization/localization.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/black.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/banner_hook.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"

namespace xq {

void ChooseLangDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("group", group);
  f("zh", zh);
  f("zht", zht);
  f("en", en);
  f("vi", vi);
}

void ChooseLangDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnSwitchClick", &ChooseLangDialog::OnSwitchClick);
}

ZUI::UIGroupPtr ChooseLangDialog::Show() {
  ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("ChooseLangDialog");
  return menu ? menu->Overlay({"UI/AlphaBG", "UI/ChooseLangDialog"}) : nullptr;
}

void ChooseLangDialog::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  // The toggles carry the languages' names.
  const std::string_view current = LanguageName(Localization::Language());
  for (const rt::Ref<rt::Toggle>& toggle : {zh, zht, en, vi}) {
    if (toggle && toggle->gameObject()->name() == current) toggle->set_isOn(true);
  }
  BannerHook::ShowBanner("");
}

void ChooseLangDialog::OnSwitchClick() {
  const std::vector<rt::Toggle*> on = group->ActiveToggles();
  // With no toggle on, nothing is stored and the dialog stays open.
  if (on.empty()) return;
  // The preference is written before the services are saved and the restart begins.
  PlayerPrefsAES::SetString("lang", on.front()->gameObject()->name());
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
  if (onSaveServices) onSaveServices();
  Black::FadeOutIn(
      kFade,
      [] {
        // Runs at full black, after this dialog has been closed, so it uses the static hook and
        // captures nothing of the dialog.
        if (onRestart) onRestart();
      },
      nullptr);
}

}  // namespace xq
