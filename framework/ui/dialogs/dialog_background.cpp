/*
 * Offers OnTap to the template by name and closes the top group with it; with no main stack, a tap
 * does nothing.
 */
#include "framework/ui/dialogs/dialog_background.h"

#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/methods.h"

namespace xq {

void DialogBackground::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnTap", &DialogBackground::OnTap);
}

void DialogBackground::OnTap() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

}  // namespace xq
