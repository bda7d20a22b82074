#pragma once

#include "server/net/connection_hub.h"
#include "server/net/http_routes.h"
#include "server/net/services.h"
#include "server/settings.h"

namespace xq::server {

// What every connection reads; lives as long as the server. Network thread only.
struct ServerContext {
  const Services& services;
  const HttpRoutes& routes;
  const ServerSettings& settings;
  ConnectionHub& hub;
  int lastConnectionId = 0;
};

}  // namespace xq::server
