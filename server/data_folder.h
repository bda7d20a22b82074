#pragma once

#include <filesystem>

namespace xq::server {

// $XDG_DATA_HOME/xiangqi/server, or ~/.local/share/xiangqi/server when it is unset or empty.
std::filesystem::path DefaultDataFolder();

// Holds the data folder for one server: a second server on the same folder is refused.
// The lock is the kernel's (flock), so it goes with the process, also on a crash.
class DataFolderLock {
 public:
  // Creates the folder when missing; throws std::runtime_error when it is in use or cannot
  // be locked.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace xq::server
