#pragma once
// A web address as a QR code, for TV boxes that cannot open a browser: the player scans it
// with a phone.

#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class RawImage;
}

namespace xq {

class QRCodeDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(QRCodeDialog, ZUI::UIBehaviour)

 public:
  static const std::vector<std::string> UINames;

  static void Show(const std::string& url);

  void OnUIShowArgs(std::string url);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&QRCodeDialog::OnUIShowArgs); }

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

  rt::Ref<rt::RawImage> image;

 private:
  void OnCloseClick();
};

}  // namespace xq
