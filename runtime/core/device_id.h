#pragma once
// Device identifiers: random version-4 UUIDs kept in a file of their own.

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// A new random version-4 UUID in lower-case 8-4-4-4-12 form.
std::string MakeUuidV4();
// True for text in 8-4-4-4-12 hexadecimal form (either case).
bool IsUuid(std::string_view text);

// The UUID kept in `file`. When the file is missing, or holds anything but one UUID (a line
// end aside), a new one is made and written there (a replaced file is logged, never the id).
// A file that cannot be written is logged and the new id is still returned.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file);

}  // namespace rt
