/*
 * Serves the account pass's HTML pages. The fixed ones are registered through AddStaticPage with
 * ready text, while the user centre looks its account up in the store on each GET request. Both
 * kinds are laid out by Page, and methods other than GET are answered with 405.
 */
#include "server/account/pass_pages.h"

#include <optional>

#include "framework/json/jtoken.h"
#include "server/account/pass_store.h"
#include "server/adverts/form_body.h"
#include "server/net/server_log.h"
#include "server/store/store_wait.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

// Only the title is escaped here. The body goes in as it is, so a caller must escape any text in
// it that is not constant.
HttpAnswer Page(unsigned status, std::string_view title, const std::string& bodyHtml) {
  const std::string escapedTitle = HtmlEscaped(title);
  return {status, "text/html; charset=utf-8",
          "<!DOCTYPE html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
              escapedTitle + "</title></head><body><h1>" + escapedTitle + "</h1>" + bodyHtml +
              "</body></html>\n"};
}

void AddStaticPage(HttpRoutes& routes, const std::string& path, std::string_view title,
                   std::string bodyHtml) {
  // The title is captured as a view and used on later requests, so its text must live as long as
  // the route; the string literals passed below do.
  routes.Add(path, [path, title, bodyHtml = std::move(bodyHtml)](const HttpCall& call) {
    LogInfo("HTTP " + path + " " + call.method);
    if (call.method != "GET") return HttpAnswer{405, "text/plain", "GET only"};
    return Page(200, title, bodyHtml);
  });
}

// The user name of the account whose open id and newest token the address carries. The
// address is never logged: it holds the token.
std::optional<std::string> UserOfAddress(StoreWriter& store, const std::string& query) {
  const auto fields = ParseFormBody(query);
  if (!fields || !fields->contains("data")) return std::nullopt;
  const JObjectPtr data = JObject::OptParse(fields->at("data"), nullptr);
  if (!data) return std::nullopt;
  // An absent member reads as empty text and is refused just below, before any store job is
  // queued.
  const std::string openId = data["openid"]->OptString("");
  const std::string token = data["token"]->OptString("");
  if (openId.empty() || token.empty()) return std::nullopt;
  // There are two layers of optional: the outer is empty when the store gives no result, the inner
  // when the account does not match. The return folds both into nothing.
  std::optional<std::optional<std::string>> name = WaitForStore<std::optional<std::string>>(
      store, "user centre",
      [openId, digest = Digest(token)](Database& db) -> std::optional<std::string> {
        const std::optional<PassAccount> account = PassAccountStore(db).ByOpenId(openId);
        // An account that has no token yet is refused before the comparison. Each new login
        // replaces the digest, so an address made with an earlier token stops working.
        if (!account || !account->tokenDigest || !SameDigest(*account->tokenDigest, digest))
          return std::nullopt;
        return account->username;
      });
  return name ? *name : std::nullopt;
}

}  // namespace

// A single pass over the input means that the "&" of an entity just written is not escaped again:
// "<&" becomes nine characters.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // Bytes of multi-byte UTF-8 characters land here, since none of them equals one of the five
      // ASCII characters above.
      default:
        out += c;
    }
  }
  return out;
}

void AddPassPages(HttpRoutes& routes, StoreWriter& store) {
  AddStaticPage(routes, "/ucenter/user/reset_password.html", "找回密码",
                "<p>请用注册时的设备登录游客账号，或联系客服重置密码。</p>");
  AddStaticPage(routes, "/ucenter/user/license.html", "用户协议",
                "<p>使用本账号即表示您同意遵守本协议及相关法律法规，妥善保管账号与密码，"
                "不得转让或出借账号。</p>");
  AddStaticPage(
      routes, "/ucenter/user/privacy.html", "隐私政策",
      "<p>我们只保存登录所需的用户名、密码摘要与设备摘要；实名认证只记录是否认证与出生日期，"
      "不保存姓名和身份证号。</p>");
  // The handler holds a reference to the store, which must outlive the routes.
  routes.Add("/user/my.html", [&store](const HttpCall& call) {
    if (call.method != "GET") return HttpAnswer{405, "text/plain", "GET only"};
    const std::optional<std::string> user = UserOfAddress(store, call.query);
    LogInfo(std::string("HTTP /user/my.html -> ") + (user ? "shown" : "refused"));
    // One answer covers a malformed query, an unknown open id, an outdated token and a store that
    // gave no result.
    if (!user) return Page(403, "用户中心", "<p>登录已失效，请重新登录。</p>");
    return Page(200, "用户中心",
                "<p>用户名：<span id=\"username\">" + HtmlEscaped(*user) + "</span></p>");
  });
}

}  // namespace xq::server
