#pragma once
// The TV build's invitation to go on playing on a phone: a QR code of the game center's bind
// page, which carries the account pass's and the game server's tokens. The address is shown
// only as the code: never logged, never written to a file.

#include <functional>
#include <string>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class RawImage;
}  // namespace rt

namespace xq {

class GuideMobileDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(GuideMobileDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/GuideMobileDialog";

  // The account pass's app id and the token of its login.
  struct PassKeys {
    std::string appId, token;
  };
  // Installed by the composition root from the account-pass login; none reads as empty.
  static inline std::function<PassKeys()> AccountPass;

  rt::Ref<rt::RawImage> imgQRCode;

  static void Show();
  // Whether a page at `url` may carry tokens: https, or plain http to this device only.
  static bool SafeForTokens(const std::string& url);

  void OnUIShow(const rt::Args& args) override;
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
