#pragma once

#include "server/net/http_routes.h"
#include "server/settings.h"
#include "server/store/store_writer.h"
#include "server/wall_clock.h"

namespace xq::server {

// The anti-addiction service on the HTTP port, for the app `ServerSettings::bizId` and the
// account pass's open ids ("uid" = "sdk_" + open id):
// - "/auth/Check" {bizId, uid, idName, idNum}: a name of 2 to 20 characters and a valid
//   identity-card number bind the account, keeping only its birth date → {"code": 0, "data":
//   {"status": 1}}; else {"code": 1, "msg": "身份信息不正确"}.
// - "/auth/Query" {bizId, uid}: {"status": 2} unbound; {"status": 1, "isAdult"} bound (18 or
//   older on the day of `clock` in UTC+8).
// - "/auth/Playtime" (GET): inside the hours minors may play (20:00 to 21:00 UTC+8 on Fridays,
//   Saturdays, Sundays and `playDates`) {"code": 1}; else {"code": 0, "data": {"status": 1}}.
void AddAuthRoutes(HttpRoutes& routes, StoreWriter& store, const ServerSettings& settings,
                   WallClock clock);

}  // namespace xq::server
