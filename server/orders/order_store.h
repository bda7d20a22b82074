#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"
#include "server/store/database.h"

namespace xq::server {

// The products and orders tables. Writer thread only.
class OrderStore {
 public:
  explicit OrderStore(Database& db) : db_(db) {}

  // Fills an empty products table from a JSON array of products (each with a whole "id");
  // a table that holds products is left alone. Throws StoreError for text that is not such
  // an array.
  void SeedProducts(std::string_view json);
  // Every product, by id.
  JArrayPtr Products();
  // Null when there is no such product.
  JObjectPtr Product(int64_t id);

  void Create(const std::string& orderId, const std::string& uid, int64_t productId, int64_t count,
              int64_t now);
  enum class PaidReport { Unknown, Marked, Unchanged };
  // A created order becomes paid; any later report changes nothing.
  PaidReport MarkPaid(const std::string& orderId, int64_t now);
  // The uid's paid orders not yet delivered: [{"payload", "count"}], oldest first.
  JArrayPtr PaidUndelivered(const std::string& uid);
  // The same orders, now marked delivered: handed over once, inside the caller's transaction.
  JArrayPtr TakePaid(const std::string& uid, int64_t now);

 private:
  Database& db_;
};

}  // namespace xq::server
