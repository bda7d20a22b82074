#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// The whole content of a regular file; nothing when there is none or it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes the bytes beside the file and moves them over it, so that a reader never sees half a
// file and a failed write leaves the old one. The folder must exist.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Added to the path for the file that WriteFileReplacing fills before the move.
inline constexpr std::string_view kReplacingSuffix = ".part";

}  // namespace xq
