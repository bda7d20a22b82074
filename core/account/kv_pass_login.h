#pragma once
// The client of the account pass (user-name, visitor and registration logins, real-name
// binding) and of the anti-addiction service (status and play-time checks). Static: the state
// lives for the run. Answers arrive through the shared HTTP runner, on the main thread.

#include <functional>
#include <optional>
#include <string>

#include "framework/json/jtoken.h"

namespace xq {

class HttpTransfer;
class KVPassUI;

class KVPassLogin {
 public:
  using LoginCallback = std::function<void(JObjectPtr loginData)>;

  static constexpr const char* kVersion = "1000000";
  static constexpr const char* kLoginType = "kavo";
  static constexpr float kPlayTimeInterval = 60;
  static const std::string LoginTip;

  static void SetAppID(std::string appID) { AppID = std::move(appID); }
  static void QuickLogin(LoginCallback cb);
  static void Login(const std::string& username, const std::string& password, LoginCallback cb);
  static void Register(const std::string& username, const std::string& password, LoginCallback cb);
  // The stored account's login; none at once when no account is stored.
  static void AutoLogin(LoginCallback cb);
  // The real-name check, then the account pass's binding; `cb(true)` only when both took it.
  static void BindCard(const std::string& cardName, const std::string& cardID,
                       std::function<void(bool)> cb);
  // `cb` runs once the player may play; `ui` switches to its binding page when asked.
  static void QueryAuthInfo(std::function<void()> cb, KVPassUI* ui);
  static void PlayTime();
  static void OpenUserCenter();

  // The page addresses on the open API endpoint.
  static std::string FindPassword();
  static std::string UserAgreement();
  static std::string Privacy();
  // The user centre's address; it carries the token, so it is never logged.
  static std::string UserCenterAddress();

  static std::string Username();
  static void SetUsername(const std::string& name);
  static std::string Password();
  static void SetPassword(const std::string& password);
  static bool UserAgree();
  static void SetUserAgree(bool agree);

  // The login data of the last successful login.
  static JObjectPtr LoginData();

  static inline std::string AppID;
  static inline std::string OpenID;
  static inline std::string Token;
  static inline bool isBindCard = false;
  static inline std::function<void()> QueryAuthInfoCb;

 private:
  static void PostLogin(const char* operation, const char* path, const std::string* username,
                        const std::string* password, LoginCallback cb);
  static JObjectPtr RequestCallback(const std::optional<std::string>& error,
                                    const HttpTransfer& www);
  static void OnCheckAnswer(const std::optional<std::string>& error, const HttpTransfer& www,
                            const std::string& cardName, const std::string& cardID,
                            std::function<void(bool)> cb);
  static void OnBindAnswer(const std::optional<std::string>& error, const HttpTransfer& www,
                           const std::function<void(bool)>& cb);
  // A refused real-name check or binding: the service's text, or the fixed one.
  static void ShowRefusal(const JObjectPtr& answer);
  static void OnPlayTimeAnswer(const HttpTransfer& www);
  static void StopPlayTime();
  static void LetIn();
  static void LogError(const std::string& operation, const std::string& error);
};

}  // namespace xq
