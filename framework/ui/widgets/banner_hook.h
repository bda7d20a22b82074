#pragma once
// Screens that want the banner advert while they are shown ask through this hook. The advert
// service installs the handler; until then a request does nothing.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace xq {

class BannerHook {
 public:
  using Handler = std::function<void(const std::string& placement)>;

  static void Install(Handler handler) { handler_() = std::move(handler); }
  static void ShowBanner(std::string_view placement) {
    if (handler_()) handler_()(std::string(placement));
  }

 private:
  static Handler& handler_() {
    static Handler handler;
    return handler;
  }
};

}  // namespace xq
