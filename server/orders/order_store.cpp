/*
 * Products are kept as whole JSON texts and orders as rows whose state moves from created to paid
 * to delivered. Both moves are one UPDATE that names the state it starts from, so a repeated
 * payment report or a second hand-over finds no row to change. What a player gets is read by
 * joining his paid orders to the product bodies. Seeding opens its own transaction; the other
 * methods rely on the caller's.
 */
#include "server/orders/order_store.h"

#include <sqlite3.h>

namespace xq::server {

void OrderStore::SeedProducts(std::string_view json) {
  Statement any = db_.Prepare("SELECT 1 FROM products LIMIT 1");
  if (any.Step()) return;
  const JArrayPtr products = JArray::OptParse(json);
  if (!products) throw StoreError("the product list is not a JSON array");
  // One transaction spans the list: a bad product throws out of the loop before Commit, so a
  // half-filled table is not kept and the next start does not mistake it for a seeded one.
  Transaction transaction(db_);
  for (const JTokenPtr& product : *products) {
    // An element that is no object counts as having no id, so it fails with the same error.
    const std::optional<int64_t> id = product->IsObject() ? product["id"]->GetLong() : std::nullopt;
    if (!id) throw StoreError("a product without a whole id: " + product->ToString());
    db_.Prepare("INSERT INTO products (id, body) VALUES (?, ?)")
        .Bind(1, *id)
        .Bind(2, product->ToString())
        .Run();
  }
  transaction.Commit();
}

JArrayPtr OrderStore::Products() {
  JArrayPtr products = JArray::New();
  Statement rows = db_.Prepare("SELECT body FROM products ORDER BY id");
  while (rows.Step()) products->Add(JObject::Parse(rows.Text(0)));
  return products;
}

JObjectPtr OrderStore::Product(int64_t id) {
  Statement row = db_.Prepare("SELECT body FROM products WHERE id = ?");
  row.Bind(1, id);
  return row.Step() ? JObject::Parse(row.Text(0)) : nullptr;
}

void OrderStore::Create(const std::string& orderId, const std::string& uid, int64_t productId,
                        int64_t count, int64_t now) {
  db_.Prepare(
         "INSERT INTO orders (order_id, uid, product_id, count, state, created_at)"
         " VALUES (?, ?, ?, ?, 'created', ?)")
      .Bind(1, orderId)
      .Bind(2, uid)
      .Bind(3, productId)
      .Bind(4, count)
      .Bind(5, now)
      .Run();
}

OrderStore::PaidReport OrderStore::MarkPaid(const std::string& orderId, int64_t now) {
  db_.Prepare(
         "UPDATE orders SET state = 'paid', paid_at = ? WHERE order_id = ? AND state = 'created'")
      .Bind(1, now)
      .Bind(2, orderId)
      .Run();
  // The count belongs to the latest write on this connection, so it must be read before another
  // one runs. Zero means either no such order or one already past 'created'; the SELECT below
  // tells them apart.
  if (sqlite3_changes(db_.Handle()) > 0) return PaidReport::Marked;
  Statement known = db_.Prepare("SELECT 1 FROM orders WHERE order_id = ?");
  known.Bind(1, orderId);
  return known.Step() ? PaidReport::Unchanged : PaidReport::Unknown;
}

JArrayPtr OrderStore::PaidUndelivered(const std::string& uid) {
  JArrayPtr paid = JArray::New();
  Statement rows = db_.Prepare(
      "SELECT products.body, orders.count FROM orders JOIN products ON products.id = "
      "orders.product_id WHERE orders.uid = ? AND orders.state = 'paid'"
      " ORDER BY orders.paid_at, orders.order_id");
  rows.Bind(1, uid);
  while (rows.Step()) {
    JObjectPtr order = JObject::New();
    order->Add("payload", JObject::Parse(rows.Text(0))["payload"]);
    order->Add("count", rows.Int(1));
    paid->Add(order);
  }
  return paid;
}

JArrayPtr OrderStore::TakePaid(const std::string& uid, int64_t now) {
  // Read before the UPDATE, since afterwards no row is 'paid' any more. With two paid orders the
  // first call returns both and the next returns an empty array.
  JArrayPtr paid = PaidUndelivered(uid);
  db_.Prepare(
         "UPDATE orders SET state = 'delivered', delivered_at = ? WHERE uid = ? AND state = 'paid'")
      .Bind(1, now)
      .Bind(2, uid)
      .Run();
  return paid;
}

}  // namespace xq::server
