#pragma once

#include <string_view>

namespace xq::server {

// The product list packaged with the server (server/orders/products.json), for an empty store.
extern const std::string_view kPackagedProducts;

}  // namespace xq::server
