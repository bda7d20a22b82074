#pragma once

#include <string_view>

namespace xq::server {

// The schema step of the real-money products and their orders. A product's row keeps the
// product whole, in the form the client reads; an order moves from created to paid (the
// payment platform's report) to delivered (the game server's hand-over), once each.
inline constexpr std::string_view kOrderTablesSql =
    "CREATE TABLE products ("
    "  id INTEGER PRIMARY KEY,"
    "  body TEXT NOT NULL);"
    "CREATE TABLE orders ("
    "  order_id TEXT PRIMARY KEY,"
    "  uid TEXT NOT NULL,"
    "  product_id INTEGER NOT NULL REFERENCES products (id),"
    "  count INTEGER NOT NULL CHECK (count >= 1),"
    "  state TEXT NOT NULL CHECK (state IN ('created', 'paid', 'delivered')),"
    "  created_at INTEGER NOT NULL,"
    "  paid_at INTEGER,"
    "  delivered_at INTEGER);"
    "CREATE INDEX orders_by_uid_state ON orders (uid, state);";

}  // namespace xq::server
