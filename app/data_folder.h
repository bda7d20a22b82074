#pragma once
// Where the program keeps what it writes: preferences, the host's device id, the embedded
// server's store.

#include <filesystem>
#include <optional>
#include <string>

namespace xq {

// XDG_DATA_HOME/xiangqi, or ~/.local/share/xiangqi when XDG_DATA_HOME is unset or empty (or
// not absolute, as the base-directory rules ask); nothing without either variable.
std::optional<std::filesystem::path> DefaultDataFolder();

// Makes the folder (and its parents) when missing; false, with the reason, when it cannot be
// made or is not a writable folder.
bool MakeDataFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace xq
