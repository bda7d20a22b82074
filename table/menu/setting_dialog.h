#pragma once
// The player's settings: six switches that take effect and are stored at once, the language,
// the game's rules, the terms and privacy pages, the feedback page with its badge, and the
// version.

#include <string>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class Text;
class Toggle;
}  // namespace rt

namespace xq {

class SettingDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(SettingDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/SettingDialog";
  static constexpr const char* kIntroTemplate = "UI/IntroDialog";
  // The analytics parameter's name is this text in the current language.
  static constexpr const char* kStateParamKey = "UI_SETTINGDIALOG_REGISTER";

  rt::Ref<rt::Toggle> musicToggle, sfxToggle, voiceToggle, tipToggle, aiFirstToggle,
      allowStrangerToggle;
  rt::Ref<rt::Text> versionLabel;
  rt::Ref<rt::GameObject> redPoint;  // optional

  // The account pass's two pages.
  static std::string TermsOfServiceURL();
  static std::string PrivacyPolicyURL();

  static void Show();

  void OnIntroClick();
  void OnSwitchLangClick();
  void OnTermsOfServiceClick();
  void OnPrivacyPolicyClick();
  void OnReportClick();
  void SetVersionLabel();
  void SetFeedBackPoint(bool active);

  void OnUIShow(const rt::Args& args) override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  // The change listeners go on here, once per instance: a pooled dialog shown again keeps
  // exactly one listener per switch.
  void Awake() override;

 private:
  void LoadSwitches();
};

}  // namespace xq
