/*
 * Picks the default data folder from the environment and holds a non-blocking exclusive flock on a
 * lock file in the chosen folder, from construction until the descriptor is closed.
 */
#include "server/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace xq::server {

std::filesystem::path DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return base / "xiangqi" / "server";
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "xqserver.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0)
    throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
  // A constructor that throws gets no destructor call, so the failure path closes the descriptor
  // by hand.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // close() may overwrite errno, so it is saved first; EWOULDBLOCK then tells a folder in use
    // from other failures.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK)
      throw std::runtime_error("another xqserver is using the data folder " + folder.string());
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace xq::server
