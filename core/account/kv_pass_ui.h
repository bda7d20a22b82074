#pragma once
// The account pass's panel: log in, register, take a visitor account, find a password, bind
// a real name, read the terms. It reports the login data (or none) once to its opener.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/widgets/code_point_pattern.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class InputField;
class RawImage;
class Text;
class Toggle;
}  // namespace rt

namespace xq {

enum class KVPassUIType {
  UserAgreement = 0,
  Login = 1,
  Register = 2,
  FindPassword = 3,
  BindCard = 4,
  About = 5
};

class KVPassUI final : public ZUI::UIBehaviour {
  RT_COMPONENT(KVPassUI, ZUI::UIBehaviour)

 public:
  using OnLoginCallback = std::function<void(JObjectPtr)>;
  using OnShown = std::function<void(KVPassUI*)>;

  static constexpr const char* kTemplate = "UI/KVPass";
  static constexpr const char* kRegisterName = "^[a-zA-Z0-9_]{6,16}$";
  static constexpr const char* kRegisterPassword = "^[A-Za-z0-9+=-_.,<>?]{6,16}$";
  static constexpr const char* kCardName = "^[\\u4E00-\\u9FA5\\uf900-\\ufa2d·s]{2,20}$";
  static constexpr const char* kCardID =
      "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}"
      "[0-9Xx]$|^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{2}$";

  static void Show(const std::string& kavoAppID, OnLoginCallback onLogin, KVPassUIType type,
                   OnShown onCallBack);

  // `type` is a KVPassUIType.
  void OnUIShowArgs(OnLoginCallback onLogin, int type, OnShown onCallBack);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&KVPassUI::OnUIShowArgs); }
  void OnUIClose() override;

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

  void ShowUI(KVPassUIType type);
  void ShowLogin() { ShowUI(KVPassUIType::Login); }
  void ShowRegister();
  void ShowFindPassword();
  void DoQuickLogin();
  void DoLogin();
  void DoRegister();
  void DoFindPassword();
  void DoBindCard();
  void DoFeedBack();
  void DoTerms();
  void DoPrivacy();
  void DoClose();
  void HideFeedBackBtn();

  KVPassUIType uiType = KVPassUIType::Login;
  JObjectPtr loginData;

  rt::Ref<rt::GameObject> loginPage, registerPage, findPasswordPage, bindCardPage, aboutPage;
  rt::Ref<rt::InputField> loginName, loginPassword;
  rt::Ref<rt::Toggle> loginAgree;
  rt::Ref<rt::InputField> registerName, registerPassword, registerConfirm;
  rt::Ref<rt::Toggle> registerAgree;
  rt::Ref<rt::GameObject> registerAgreeTip;
  rt::Ref<rt::RawImage> findPasswordImage;
  rt::Ref<rt::InputField> cardName, cardID;
  rt::Ref<rt::GameObject> feedBackBtn, findPasswordBtn;
  rt::Ref<rt::Text> tipText, versionText, noticeText;
  std::vector<rt::Ref<rt::GameObject>> zhOnly, otherOnly;

 protected:
  void Awake() override;

 private:
  void ReqCallback(JObjectPtr data);
  // The request's answer goes to ReqCallback while the panel is still there.
  std::function<void(JObjectPtr)> Answer();
  // Shows `key`'s text and stops when `failed`.
  static bool Refuse(bool failed, const char* key);

  OnLoginCallback onLogin_;
  std::optional<CodePointPattern> regName, regCard;
};

}  // namespace xq
