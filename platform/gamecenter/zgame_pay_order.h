#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {

// One product sold for real money, as the game-center service lists it, with the three
// service calls of a purchase: the product list, the order made before the host's payment,
// and the paid purchases not yet delivered. Requests carry the game-center identity and
// account.
class ZGamePayOrder {
 public:
  // The host's payment: the payment data and the callback that gets its answer.
  using PayCallback = std::function<void(const JObjectPtr& answer)>;
  using NativePayFunc = std::function<void(const JObjectPtr& data, PayCallback cb)>;
  using OrderListCallback = std::function<void(std::vector<ZGamePayOrder> orders)>;

  // Throws JsonException when a required key does not hold a value of its kind.
  explicit ZGamePayOrder(const JTokenPtr& data);

  // A non-empty `offineIAP` is the packaged list (a JSON array of orders; text that is not
  // one counts as empty), answered at once with every order offline and no request.
  // Otherwise the service's list. The callback runs once in every case: a failed request or
  // a result that is not an array gives an empty list, an element that cannot be built is
  // logged and left out.
  static void GetOrderList(OrderListCallback cb, const std::string& offineIAP);
  // `count` units: an online order is made with the service first, and the host is asked to
  // pay it with the service's prices; an offline order goes to the host at once. `cb` gets
  // the host's answer, or nothing when the order could not be made.
  void StartPay(int32_t count, const JObjectPtr& otherInfo, const NativePayFunc& nativePayFunc,
                PayCallback cb) const;
  // What the paid, undelivered orders deliver: each order's payload entries "count" times, in
  // order. Nothing for a failed request or a result that is not an array; an element that is
  // not {"payload": array, "count": integer} is logged and left out.
  static void GetPayResult(std::function<void(const JArrayPtr& goods)> cb);
  JObjectPtr ToJson() const;

  int32_t ID = 0;
  std::string Name;
  JArrayPtr Payload;
  JObjectPtr Info;
  float UsPrice = 0;
  float CnPrice = 0;
  int32_t OrderIndex = 0;
  std::optional<std::string> StoreID;
  bool isOffine = false;
};

}  // namespace xq
