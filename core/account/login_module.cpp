#include "core/account/login_module.h"

#include "core/client/client.h"
#include "core/native/native_module.h"

namespace xq {

std::string_view LoginModule::ModuleName() const {
  return "LoginModule";
}

void LoginModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  if (Client* client = Client::Ins(); client && client->Native) {
    LoginData = client->Native->TakeLoginData();
  }
  done();
}

}  // namespace xq
