/*
 * Opens as an overlay on the menu stack with the address as its show argument, which OnUIShowArgs
 * turns into the image's texture; closing goes back on the same stack.
 */
#include "core/account/qr_code_dialog.h"

#include <utility>

#include "framework/ui/stack/mod_menu.h"
#include "framework/util/qr_generator.h"
#include "runtime/core/methods.h"
#include "runtime/ui/raw_image.h"

namespace xq {

// "UI/AlphaBg" and "UI/AlphaBG" name the one dimming template.
const std::vector<std::string> QRCodeDialog::UINames = {"UI/AlphaBG", "UI/QRCodeDialog"};

void QRCodeDialog::Show(const std::string& url) {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("QRCodeDialog")) {
    menu->Overlay(UINames, rt::MakeArgs(url));
  }
}

void QRCodeDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("image", image);
}

void QRCodeDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnCloseClick", &QRCodeDialog::OnCloseClick);
}

void QRCodeDialog::OnUIShowArgs(std::string url) {
  // The code is made anew at each showing, from the address that Show passed on.
  if (image) image->texture = QRGenerator::EncodeString(url);
}

void QRCodeDialog::OnCloseClick() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

}  // namespace xq
