/*
 * Recognises web addresses by their scheme and hands an address to the desktop's own opener, run
 * as a child process.
 */
#include "host/page_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/core/log.h"

extern char** environ;

namespace xq {

bool IsWebUrl(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 == url.size()) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

void OpenWithXdgOpen(const std::string& url) {
  // posix_spawnp takes non-const char pointers, hence the local copies.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    rt::Log::Error(std::string("DesktopHost: cannot start xdg-open: ") + std::strerror(error));
    return;
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace xq
