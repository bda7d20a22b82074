#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/native/native_delegate.h"
#include "framework/json/jtoken.h"

namespace xq {

// How the player proves who they are before the game-server login: the account pass, or the
// host app's own login. Also the logout and the user centre.
class LoginModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  // Takes the login data of the host's "init" answer; with the account pass, holds start-up
  // until its automatic login has answered.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override;

  // With the account pass, the automatic login's data while it is unused, else the panel;
  // otherwise the host's login ({"autoVisitor", "deviceid"}). `cb` gets the login data, or
  // none.
  void Login(bool isAuto, std::function<void(JObjectPtr)> cb);
  void Logout();
  // The client's part of a logout the host announced.
  void DoLogout();
  void OpenUserCenter();

  // The configuration's switch, or an account-pass user stored by an earlier run. Kept apart
  // from the configuration so that a later configuration update cannot turn it off mid-run.
  bool UseKavo() const;

  // The login data sent with "User.Login"; none when there is none.
  JObjectPtr LoginData;
  std::string OpenID;

 private:
  void OnConnect();
  std::string KavoAppID() const;

  bool storedKavoUser_ = false;
  ListenerHandle onConnect_ = 0;
  NativeListenerHandle onLogout_ = 0;
};

}  // namespace xq
