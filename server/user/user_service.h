#pragma once

#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The login actions of the "User" service: "User.Online" (by device id), "User.Login" (by
// the login data; type "visitor" {"type", "deviceid"}) and "User.Reconnect" (id and token).
void AddUserService(Services& services, StoreWriter& store);

}  // namespace xq::server
