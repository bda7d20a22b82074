#pragma once

#include <functional>
#include <string_view>

#include "core/client/base_module.h"
#include "framework/json/jtoken.h"

namespace xq {

class LoginModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  // Takes the login data of the host's "init" answer.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  // Obtains login data through the host's login ({"autoVisitor", "deviceid"}); `cb` gets the
  // host's answer object, or none when the answer is not an object or there is no host.
  void Login(bool isAuto, std::function<void(JObjectPtr)> cb);

  // The login data sent with "User.Login"; none when there is none.
  JObjectPtr LoginData;
};

}  // namespace xq
