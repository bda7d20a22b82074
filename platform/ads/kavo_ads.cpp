/*
 * Sends form posts to the advert service and keeps the latest advert that could be read.
 * RequestAPI reduces transport failures, unreadable replies and refusals to one callback with a
 * flag, data and error text; GetAd adds the identity form and turns the data into a KavoAdInfo.
 * IsShow is independent of the requests: it reads the configured window again on each call.
 */
#include "platform/ads/kavo_ads.h"

#include <exception>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/http/http_manager.h"
#include "framework/json/json_exception.h"
#include "framework/localization/localized_util.h"
#include "platform/ads/kavo_ad_info.h"
#include "runtime/core/log.h"

namespace xq {

// Only the lifetime of this flag matters, not its value: GetAd's callback holds a weak pointer to
// it, which expires with this object.
KavoAds::KavoAds() : alive_(std::make_shared<bool>(true)) {}

KavoAds::~KavoAds() = default;

std::string KavoAds::BASE_URL() {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->KavoAdURL : std::string();
}

HttpForm KavoAds::IdentityForm() {
  Client* client = Client::Ins();
  HttpForm form;
  // Both fields are added even when the client, its configuration or its native module is absent;
  // the value is then empty text.
  form.AddField("app_id", client && client->Config ? client->Config->KavoAppID : std::string());
  form.AddField("udid", client && client->Native ? client->Native->GetDeviceID() : std::string());
  return form;
}

void KavoAds::RequestAPI(const HttpForm& form, const std::string& path, OnReply onDone) {
  HttpManager::Ins().SimplePost(
      BASE_URL() + path, form,
      [onDone = std::move(onDone)](const std::optional<std::string>& failure,
                                   const HttpTransfer& www) {
        if (!onDone) return;
        if (failure) {
          rt::Log::Error("KavoAds: " + *failure);
          onDone(false, nullptr, *failure);
          return;
        }
        bool ok = false;
        JTokenPtr data;
        std::string error;
        // An exception while reading the reply becomes an ordinary failure with its text, so the
        // caller still gets an answer.
        try {
          const JObjectPtr reply = JObject::OptParse(www.Body(), nullptr);
          if (!reply) {
            error = LocalizedUtil::t("返回值为空");
          } else if (reply["code"]->OptInt(0) == 1) {
            ok = true;
            data = reply["data"];
          } else {
            error = reply["msg"]->OptString();
          }
        } catch (const std::exception& e) {
          rt::Log::Error(std::string("KavoAds: ") + e.what());
          error = e.what();
        }
        // Called outside the try block, so an exception from the caller's own callback is not
        // taken for a bad reply.
        onDone(ok, ok ? data : nullptr, error);
      });
}

void KavoAds::GetAd(OnAd onDone) {
  std::weak_ptr<bool> alive = alive_;
  RequestAPI(IdentityForm(), "/api/Adv/get_adv",
             [this, alive, onDone = std::move(onDone)](bool ok, const JTokenPtr& data,
                                                       const std::string& error) {
               std::string why = error;
               std::shared_ptr<KavoAdInfo> info;
               if (ok) {
                 // The KavoAdInfo constructor throws on a bad field, such as type 3. `info` then
                 // stays null, and a reply the service marked as successful is still reported as
                 // failed, with the exception's text.
                 try {
                   const JObjectPtr object = data->GetObject();
                   if (!object) throw JsonException("the advert is not an object");
                   info = std::make_shared<KavoAdInfo>(object);
                 } catch (const std::exception& e) {
                   rt::Log::Error(std::string("KavoAds: ") + e.what());
                   why = e.what();
                 }
               }
               // AdInfo belongs to this object, so the weak pointer is tested before it is
               // touched; `onDone` gets the advert even when this object is gone.
               if (info && !alive.expired()) AdInfo = info;
               if (onDone) onDone(info != nullptr, info, info ? std::string() : why);
             });
}

bool KavoAds::IsShow() {
  const Client* client = Client::Ins();
  const JTokenPtr value = client && client->Config ? (*client->Config)["AdHideTime"] : nullptr;
  if (!value || value->IsNone() || value->IsNull()) return true;
  std::optional<AdShowTime> window = AdShowTime::From(value);
  if (!window) {
    // Only the last bad value is remembered, so a setting that alternates between two bad values
    // warns at each change.
    if (warnedFor_ != value->ToString()) {
      warnedFor_ = value->ToString();
      rt::Log::Warning("KavoAds: \"AdHideTime\" is not [[day, day], [hour, hour]]: " + warnedFor_);
    }
    return true;
  }
  // Replaced only by a window that could be read; the early returns above leave the previous one
  // in place.
  ShowTime = std::move(window);
  return ShowTime->IsShow();
}

}  // namespace xq
