#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the house adverts: each device's claimed rewards, once per advert. The
// device id is kept as a digest, like the devices of the logins.
inline constexpr std::string_view kAdvertTablesSql =
    "CREATE TABLE advert_claims ("
    "  device_digest TEXT NOT NULL,"
    "  advert_id INTEGER NOT NULL,"
    "  claimed_at INTEGER NOT NULL,"
    "  PRIMARY KEY (device_digest, advert_id));";

}  // namespace xq::server
