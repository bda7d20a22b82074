/*
 * Opens a dialog whose QR code holds a bind URL built from the account pass and the game token.
 * Because tokens go into that URL, OnUIShow draws it only when SafeForTokens accepts the address,
 * and otherwise clears and hides the image.
 */
#include "table/menu/guide_mobile_dialog.h"

#include <array>
#include <string_view>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/screens_by_name.h"
#include "framework/util/qr_generator.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/raw_image.h"

namespace xq {

namespace {

// Registration happens while the program's statics are initialised, and the variable exists only
// to trigger it.
[[maybe_unused]] const bool kNamed =
    ZUI::ScreensByName::Register("GuideMobileDialog", [] { GuideMobileDialog::Show(); });

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool GuideMobileDialog::SafeForTokens(const std::string& url) {
  // The 8 is the length of the scheme prefix, so a URL that ends right after it is refused.
  if (StartsWith(url, "https://")) return url.size() > 8;
  constexpr std::string_view kPlain = "http://";
  if (!StartsWith(url, kPlain)) return false;
  const std::string_view rest = std::string_view(url).substr(kPlain.size());
  constexpr std::array<std::string_view, 3> kLoopback = {"127.0.0.1", "localhost", "[::1]"};
  for (std::string_view host : kLoopback) {
    if (!StartsWith(rest, host)) continue;
    const std::string_view after = rest.substr(host.size());
    // The host name must end where the match ends: localhost:8080 passes, while localhostx goes on
    // with an x and is refused.
    if (after.empty() || after[0] == ':' || after[0] == '/' || after[0] == '?') return true;
  }
  return false;
}

void GuideMobileDialog::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (stack) stack->Overlay({"UI/AlphaBG", kTemplate}, {});
}

void GuideMobileDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("imgQRCode", imgQRCode);
}

void GuideMobileDialog::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  if (!imgQRCode) return;
  // A missing pass source, client, network module or token gives empty values, and the URL is
  // still built from them.
  const PassKeys pass = AccountPass ? AccountPass() : PassKeys{};
  const Client* client = Client::Ins();
  const std::string gameToken =
      client && client->Network ? client->Network->Token.value_or("") : std::string();
  const std::string url = ZGameCenter::GetBindUrl(pass.appId, pass.token, gameToken);
  if (!SafeForTokens(url)) {
    rt::Log::Warning(
        "[Guide] the game center is neither https nor loopback http: no bind code is drawn");
    // Dropping the texture also removes a code drawn at an earlier showing.
    imgQRCode->texture = nullptr;
    imgQRCode->gameObject()->SetActive(false);
    return;
  }
  // An earlier refusal may have left the image hidden, so it is switched on again before drawing.
  imgQRCode->gameObject()->SetActive(true);
  imgQRCode->texture = QRGenerator::EncodeString(url, rt::Color{0, 0, 0, 1}, rt::Color::White(),
                                                 QRGenerator::ErrorCorrectionLevel::M);
}

}  // namespace xq
