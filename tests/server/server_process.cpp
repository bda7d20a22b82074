/*
 * Runs the server binary as a child process and learns its two ports from the first line it
 * prints. The constructor forks, joins the child's standard output to a pipe and reads the other
 * end until a newline, end of output or the deadline; the ports stay 0 unless that line parses.
 * Signal and Wait work on the same pid, and once Wait has reaped the child, exit_ keeps later
 * calls and the destructor off a pid the system may reuse.
 */
#include "tests/server/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace xq::test {

std::string XqserverPath() {
  return XQSERVER_PATH;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::string& errorFile,
                             std::chrono::milliseconds limit) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  std::vector<std::string> all = {XqserverPath()};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    if (!errorFile.empty()) {
      const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (error >= 0) dup2(error, STDERR_FILENO);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // With the parent's write end closed, read returns 0 when the child dies, so a failed start
  // needn't use up the limit.
  close(pipeEnds[1]);
  out_ = pipeEnds[0];
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (line_.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd ready{out_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
    char chunk[256];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return;
    line_.append(chunk, static_cast<size_t>(n));
  }
  line_.resize(line_.find('\n'));
  unsigned ws = 0;
  unsigned web = 0;
  if (std::sscanf(line_.c_str(), "xqserver ws://127.0.0.1:%u http://127.0.0.1:%u", &ws, &web) ==
      2) {
    wsPort_ = static_cast<uint16_t>(ws);
    httpPort_ = static_cast<uint16_t>(web);
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0 && !exit_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

void ServerProcess::Signal(int signal) {
  if (pid_ > 0 && !exit_) kill(pid_, signal);
}

std::optional<int> ServerProcess::Wait(std::chrono::milliseconds limit) {
  if (exit_ || pid_ <= 0) return exit_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Exit code 3 gives 3, a SIGKILL gives -9.
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      return exit_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace xq::test
