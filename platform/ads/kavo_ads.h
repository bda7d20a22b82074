#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/http/http_form.h"
#include "framework/json/jtoken.h"
#include "platform/ads/ad_show_time.h"

namespace xq {

class KavoAdInfo;

// The feed of house adverts in TV builds: the current advert and the requests to the advert
// service, whose replies are {"code", "msg", "data"} ("code" 1 is success).
class KavoAds {
 public:
  // (ok, the reply's "data" or none, the error text: empty on success).
  using OnReply = std::function<void(bool ok, JTokenPtr data, const std::string& error)>;
  using OnAd =
      std::function<void(bool ok, std::shared_ptr<KavoAdInfo> info, const std::string& error)>;

  KavoAds();
  ~KavoAds();
  KavoAds(const KavoAds&) = delete;
  KavoAds& operator=(const KavoAds&) = delete;

  // The service's origin: the packaged configuration's "KavoAdURL".
  static std::string BASE_URL();
  // A form POST to BASE_URL + path. A transport failure (an HTTP status of 400 or more
  // included) gives its text, a reply that is not a JSON object "返回值为空" (localized), another
  // code the reply's "msg".
  static void RequestAPI(const HttpForm& form, const std::string& path, OnReply onDone);
  // The form's first fields: the configuration's "KavoAppID" and the device id.
  static HttpForm IdentityForm();

  // Fetches an advert; a success replaces `AdInfo`, a failure keeps it.
  void GetAd(OnAd onDone = {});
  void Init() { GetAd(); }
  // False inside the configuration's quiet window ("AdHideTime"); true without one, or for
  // a value that is not a window (warned about once per value).
  bool IsShow();

  std::shared_ptr<KavoAdInfo> AdInfo;
  std::optional<AdShowTime> ShowTime;

 private:
  std::shared_ptr<bool> alive_;
  std::string warnedFor_;
};

}  // namespace xq
