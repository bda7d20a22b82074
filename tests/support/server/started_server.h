#pragma once

#include <filesystem>
#include <memory>

#include "server/game_server.h"

namespace xq::test {

// The stand-in game server in this process, started on ports the system picks, its data in
// `folder`.
std::unique_ptr<server::GameServer> StartedServer(const std::filesystem::path& folder,
                                                  const server::ServerSettings& settings = {});

}  // namespace xq::test
