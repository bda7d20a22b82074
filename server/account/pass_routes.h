#pragma once

#include "server/net/http_routes.h"
#include "server/settings.h"
#include "server/store/store_writer.h"
#include "server/wall_clock.h"

namespace xq::server {

// The account pass on the HTTP port: form POSTs "/ucenter/user/login_with_visitor",
// "login_with_username", "register_with_username" (each {appid, device, version} besides its
// own fields; a login answers {"code": 0, "data": {"username", "password", "open_id",
// "token", "id_card1"}} with a fresh token) and "bind_card" {cardname, cardid, token}; the
// pages "reset_password.html", "license.html", "privacy.html" and "/user/my.html?data=".
// Refusals are {"code": 1, "msg"}.
void AddPassRoutes(HttpRoutes& routes, StoreWriter& store, const ServerSettings& settings,
                   WallClock clock);

}  // namespace xq::server
