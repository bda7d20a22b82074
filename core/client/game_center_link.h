#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/client/multicast.h"
#include "framework/json/jtoken.h"

namespace xq {

// What the client configuration needs of the game-center client, which lives in a layer above
// it; the composition root installs it.
struct GameCenterLink {
  Multicast<const JObjectPtr&>* configInited = nullptr;  // raised with the server configuration
  std::function<std::optional<std::string>()> checkUpdateURL;
  std::function<std::optional<std::string>()> feedbackURL;
};

}  // namespace xq
