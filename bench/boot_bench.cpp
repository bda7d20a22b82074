// How long the client program takes, headless, from its process start to the main menu after a
// visitor login against the stand-in game server on 127.0.0.1, and the most memory it holds
// meanwhile (its peak resident set). Each run is a fresh player in a fresh data folder.
//
//   boot_bench [runs]     (10 by default)
//
// Goals: the main menu in under 300 ms, under 100 MB at the peak.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "server/game_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class DropSink final : public rt::LogSink {
 public:
  void Write(const rt::LogLine&) override {}
};

struct Run {
  double toMainMenuMs = 0;
  long peakKb = 0;
};

// Starts the program, times the first line it prints (the script prints once the main menu
// shows), and waits for its end. Nothing when it fails.
std::optional<Run> BootOnce(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::optional<Clock::time_point> shown;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    if (!shown) shown = Clock::now();
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !shown) {
    return std::nullopt;
  }
  return Run{std::chrono::duration<double, std::milli>(*shown - start).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  rt::Log::SetSink(std::make_shared<DropSink>());
  const fs::path folder = fs::temp_directory_path() / ("boot_bench_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);

  xq::server::ServerOptions options;
  options.dataFolder = folder / "server";
  options.wsPort = 0;
  options.httpPort = 0;
  xq::server::GameServer server(options);
  server.Start();

  const fs::path script = folder / "boot.rts";
  std::ofstream(script)
      << "wait-visible Canvas/GameArea/SafeArea/ModMenu/Group/MainBoard(Clone) 10\n"
         "dump Canvas/GameArea/SafeArea/ModMenu/Group/MainBoard(Clone)/Profile/Name\n";
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  std::vector<Run> results;
  for (int i = 0; i < runs; ++i) {
    const std::optional<Run> run = BootOnce(
        {XQ_PROGRAM, "--headless", "--data", (folder / ("data" + std::to_string(i))).string(),
         "--server", "ws://127.0.0.1:" + std::to_string(server.WsPort()), "--http",
         "http://127.0.0.1:" + std::to_string(server.HttpPort()), "--script", script.string()});
    if (!run) {
      std::fprintf(stderr, "boot_bench: run %d did not reach the main menu\n", i + 1);
      server.Stop();
      fs::remove_all(folder);
      return 1;
    }
    results.push_back(*run);
  }
  server.Stop();
  fs::remove_all(folder);

  std::vector<double> times;
  long peakKb = 0;
  for (const Run& run : results) {
    times.push_back(run.toMainMenuMs);
    peakKb = std::max(peakKb, run.peakKb);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "boot to the main menu over %d runs: median %.0f ms, min %.0f ms, max %.0f ms (goal < 300 "
      "ms)\n",
      runs, times[times.size() / 2], times.front(), times.back());
  std::printf("peak resident memory: %.1f MB (goal < 100 MB)\n", peakKb / 1024.0);
  return 0;
}
