#pragma once

#include <span>

#include "server/store/database.h"

namespace xq::server {

// The server's schema steps, oldest first; a later feature appends its own.
std::span<const Migration> ServerMigrations();

}  // namespace xq::server
