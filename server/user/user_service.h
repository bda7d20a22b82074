#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// Adds the player's state to a login reply, inside the login's transaction.
using LoginFill = std::function<void(Database& db, int64_t player, const JObjectPtr& result)>;

// The login actions of the "User" service: "User.Online" (by device id), "User.Login" (by
// the login data: type "visitor" {"type", "deviceid"}, or type "kavo" {"type", "appid",
// "openid", "token"} of an account-pass login to the app `passAppId`) and "User.Reconnect"
// (id and token).
void AddUserService(Services& services, StoreWriter& store, std::string passAppId,
                    LoginFill fill = nullptr);

}  // namespace xq::server
