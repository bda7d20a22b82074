#pragma once

#include <string>
#include <string_view>

#include "server/net/http_routes.h"
#include "server/store/store_writer.h"

namespace xq::server {

// `text` with "&", "<", ">", '"' and "'" written as entities, for HTML text and attributes.
std::string HtmlEscaped(std::string_view text);

// The account pass's web pages: "/ucenter/user/reset_password.html", "license.html",
// "privacy.html", and the user centre "/user/my.html?data=<JSON>" (its "openid" and "token"
// must match an account's newest login; it shows that account's user name).
void AddPassPages(HttpRoutes& routes, StoreWriter& store);

}  // namespace xq::server
