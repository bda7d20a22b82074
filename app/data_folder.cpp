/*
 * Picks the folder for the program's data from the environment and prepares it for writing.
 * Choosing touches nothing on disk; only MakeDataFolder creates anything.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace xq {

std::optional<std::filesystem::path> DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "xiangqi";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "xiangqi";
  return std::nullopt;
}

bool MakeDataFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  // Asks again about the path itself, since what follows needs a folder there.
  if (!std::filesystem::is_directory(folder, ec)) {
    *error = "not a folder";
    return false;
  }
  // A folder that existed before may deny writing, which creating it would not reveal.
  if (::access(folder.c_str(), W_OK) != 0) {
    *error = "not writable";
    return false;
  }
  return true;
}

}  // namespace xq
