#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xq::test {

// The xqserver program run as a child process, its standard output read for the
// "xqserver ws://... http://..." line; killed when the object goes.
class ServerProcess {
 public:
  // Starts the program with `args`, its standard error written to `errorFile` when given;
  // waits up to `limit` for the line (Started() tells).
  explicit ServerProcess(const std::vector<std::string>& args, const std::string& errorFile = "",
                         std::chrono::milliseconds limit = std::chrono::seconds(10));
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Started() const { return wsPort_ != 0; }
  uint16_t WsPort() const { return wsPort_; }
  uint16_t HttpPort() const { return httpPort_; }
  const std::string& Line() const { return line_; }

  void Signal(int signal);
  // The exit code (-signal when killed by one) once it ended within `limit`, else none.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string line_;
  uint16_t wsPort_ = 0;
  uint16_t httpPort_ = 0;
  std::optional<int> exit_;
};

// The path of the built xqserver program.
std::string XqserverPath();

}  // namespace xq::test
