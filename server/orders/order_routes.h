#pragma once

#include <cstdint>
#include <functional>

#include "server/net/http_routes.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The game-center pay-order routes ("/api/order/getlist", "/api/order/createorder",
// "/api/order/getpayresult": raw-deflate {"P": ...} in, {"P": ...} or {"E": text} out) and
// the payment sandbox's report "/sandbox/paid" ({"orderId"} from a loopback peer). Seeds the
// products table from the packaged list when it is empty. `httpPort` is read when an order
// is made: the sandbox's address goes with it.
void AddOrderRoutes(HttpRoutes& routes, StoreWriter& store, std::function<uint16_t()> httpPort);

}  // namespace xq::server
