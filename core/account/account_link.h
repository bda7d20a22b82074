#pragma once
// What the login module and the account pass reach above this layer: the analytics module's
// account, the in-app purchase module's product list and the notice dialog. The composition
// root installs them; until then each call does nothing.

#include <functional>
#include <string>
#include <utility>

namespace xq {

struct AccountLinks {
  std::function<void(const std::string& id, const std::string& name)> setAccount;
  std::function<void()> updateProducts;
  std::function<void()> clearProducts;
  // A notice with a title and a text whose one button runs `onConfirm`.
  std::function<void(const std::string& title, const std::string& text,
                     std::function<void()> onConfirm)>
      showNotice;
};

class AccountLink {
 public:
  static void Install(AccountLinks links) { links_() = std::move(links); }

  static void SetAccount(const std::string& id, const std::string& name) {
    if (links_().setAccount) links_().setAccount(id, name);
  }
  static void UpdateProducts() {
    if (links_().updateProducts) links_().updateProducts();
  }
  static void ClearProducts() {
    if (links_().clearProducts) links_().clearProducts();
  }
  static void ShowNotice(const std::string& title, const std::string& text,
                         std::function<void()> onConfirm) {
    if (links_().showNotice) links_().showNotice(title, text, std::move(onConfirm));
  }

 private:
  static AccountLinks& links_() {
    static AccountLinks links;
    return links;
  }
};

}  // namespace xq
