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

void LoginModule::Login(bool isAuto, std::function<void(JObjectPtr)> cb) {
  NativeModule* native = Client::Ins()->Native;
  if (!native) {
    cb(nullptr);
    return;
  }
  const JObjectPtr ext = JObject::New();
  ext->Add("autoVisitor", isAuto);
  ext->Add("deviceid", native->GetDeviceID());
  native->Login(ext, [cb = std::move(cb)](const JObjectPtr& answer) { cb(answer); });
}

}  // namespace xq
