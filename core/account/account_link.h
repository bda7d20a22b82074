#pragma once
// The login module names the logged-in account to the analytics module, which lives above
// this layer; the composition root installs the handler. Until then the call does nothing.

#include <functional>
#include <string>
#include <utility>

namespace xq {

class AccountLink {
 public:
  using Handler = std::function<void(const std::string& id, const std::string& name)>;

  static void Install(Handler handler) { handler_() = std::move(handler); }
  static void SetAccount(const std::string& id, const std::string& name) {
    if (handler_()) handler_()(id, name);
  }

 private:
  static Handler& handler_() {
    static Handler handler;
    return handler;
  }
};

}  // namespace xq
