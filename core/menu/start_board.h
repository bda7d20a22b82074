#pragma once
// The first screen: it logs in (at once, or on its login button after a logout) and leads to
// the main menu. It also shows the version, a notice only Chinese players see, and the
// feedback, terms, privacy and age-notice buttons.

#include <string>

#include "core/client/client_event.h"
#include "core/client/multicast.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class StartBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(StartBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/StartBoard";
  static constexpr const char* TermsOfServicePath = "/ucenter/user/license.html";
  static constexpr const char* PrivacyPolicyPath = "/ucenter/user/privacy.html";

  // The start screen's group while it exists; the stack's root group, never closed.
  static inline ZUI::UIGroupPtr Group;

  rt::Ref<rt::Text> txtVersion, txtInfoCN;
  rt::Ref<rt::GameObject> goFeebackBtn, ageBtn;

  static void Show();
  // The main menu when logged in; otherwise the connect dialog, whose action closes it and
  // then opens the main menu.
  static void ToMainBoard();

  void OnLoginClick();
  void OnFeedbackClick();
  void OnTermsOfServiceClick();
  void OnPrivacyPolicyClick();
  void OnOldRemind();

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void OnDestroy() override;

 private:
  void StopListening();
  static void HideBanner();
  // The account pass's web page at `path`.
  static std::string AccountPassPage(const std::string& path);

  Multicast<>::Subscription configChanged_;
  ListenerHandle loginFailed_ = 0;
};

}  // namespace xq
