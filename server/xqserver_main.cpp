// The stand-in game server as a program:
//
//   xqserver [--data DIR] [--host 127.0.0.1] [--port 10000] [--http-port 10080]
//            [--settings FILE] [--assets DIR]
//
// --assets names the folder of the packaged "Data.json" (by default the build's assets).
// Port 0 lets the system choose. Once listening it prints
// "xqserver ws://HOST:P http://HOST:Q" on standard output; SIGINT or SIGTERM end it.

#include <signal.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "server/data_folder.h"
#include "server/game_server.h"

namespace {

constexpr std::string_view kUsage =
    "usage: xqserver [--data DIR] [--host 127.0.0.1] [--port 10000] [--http-port 10080] "
    "[--settings FILE] [--assets DIR]\n";

std::optional<uint16_t> ReadPort(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 65535)
    return std::nullopt;
  return static_cast<uint16_t>(value);
}

// The options, or nothing when the command line is not understood.
std::optional<xq::server::ServerOptions> ReadArgs(int argc, char** argv) {
  xq::server::ServerOptions options;
  options.dataFolder = xq::server::DefaultDataFolder();
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (flag == "--data") {
      if (value.empty()) return std::nullopt;
      options.dataFolder = value;
    } else if (flag == "--host") {
      options.host = value;
    } else if (flag == "--port" || flag == "--http-port") {
      const std::optional<uint16_t> port = ReadPort(value);
      if (!port) return std::nullopt;
      (flag == "--port" ? options.wsPort : options.httpPort) = *port;
    } else if (flag == "--assets") {
      if (value.empty()) return std::nullopt;
      options.assetsFolder = value;
    } else if (flag == "--settings") {
      options.settings = xq::server::ReadSettings(std::string(value));
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked before any thread starts, so that every thread inherits the mask and the
  // signals are taken here only.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    const std::optional<xq::server::ServerOptions> options = ReadArgs(argc, argv);
    if (!options) {
      std::cerr << kUsage;
      return 2;
    }
    xq::server::GameServer server(*options);
    server.Start();
    std::cout << "xqserver ws://" << options->host << ":" << server.WsPort() << " http://"
              << options->host << ":" << server.HttpPort() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "xqserver: " << e.what() << "\n";
    return 1;
  }
}
