/*
 * Builds a GameServer on the given folder and returns it already started; both ports are 0, so
 * several can run at once without competing for a fixed one.
 */
#include "tests/support/server/started_server.h"

namespace xq::test {

std::unique_ptr<server::GameServer> StartedServer(const std::filesystem::path& folder,
                                                  const server::ServerSettings& settings) {
  server::ServerOptions options;
  options.dataFolder = folder;
  options.wsPort = 0;
  options.httpPort = 0;
  options.settings = settings;
  auto started = std::make_unique<server::GameServer>(options);
  started->Start();
  return started;
}

}  // namespace xq::test
