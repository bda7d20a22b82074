#pragma once

#include <cstdint>

#include "platform/gamecenter/zgame_files.h"

namespace xq {

// Moves what an older version kept in the plain preference store ("Z_HB_INTERVAL",
// "Z_CONFIG", "Z_ALIVE", "Z_SESSION_NOW", "Z_SESSION_LOG") into the "zgame/" files; each key
// is deleted once read.
void MigrateOldPreferences(const ZGameFiles& files, int64_t now);

// The last moment the app was seen alive, kept under "Z_ALIVE" on pause, quit and shutdown.
void StoreOldAliveTime(int64_t now);

}  // namespace xq
