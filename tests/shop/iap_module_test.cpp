// The real-money catalogue over the desktop host: the packs and offers of a product list, the
// store ids handed to the host once per login, and the host's store prices.
#include "shop/payment/iap_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "framework/json/jarray.h"
#include "platform/gamecenter/zgame_pay_order.h"
#include "tests/core/native/hosted_client.h"

namespace xq::testing {
namespace {

// Builds product lists as JSON, feeds them to the purchase module of a hosted client, and checks
// the resulting packs, offers and calls to the host. Order writes one entry, List joins several,
// and Orders parses the text into the objects that ApplyProducts takes. Store ids and prices pass
// between the client and the host over several frames, so the tests step the client before they
// look at either.
std::vector<ZGamePayOrder> Orders(const std::string& json) {
  std::vector<ZGamePayOrder> orders;
  const JArrayPtr list = JToken::Parse(json)->AsArray();
  for (const JTokenPtr& order : *list) orders.emplace_back(order);
  return orders;
}

// The payload is inserted as it stands and must already be valid JSON. The index becomes the
// "order" field, which sets the place in the product list, and an empty store id leaves its field
// out altogether.
std::string Order(int id, const std::string& payload, const std::string& storeId, int index = 0) {
  std::string order = R"({"id": )";
  order.append(std::to_string(id)).append(R"(, "name": "p", "payload": )").append(payload);
  order.append(R"(, "info": {"name": "Pack"}, "usPrice": 0.99, "cnPrice": 6, "order": )");
  order.append(std::to_string(index));
  if (!storeId.empty()) order.append(R"(, "googlePlayID": ")").append(storeId).append("\"");
  return order.append("}");
}

// A JSON array of the orders.
std::string List(const std::vector<std::string>& orders) {
  std::string list = "[";
  // The list starts as "[", so a length above 1 means that an entry is already there and a comma
  // is due.
  for (const std::string& order : orders) list.append(list.size() > 1 ? "," : "").append(order);
  return list.append("]");
}

class IAPCatalogue : public ::testing::Test {
 protected:
  IAPCatalogue() { c.StartAndWait(); }
  IAPModule& iap() { return *c.client().IAP; }
  // Steps three frames so that a pending call gets out, then returns the calls made since the
  // client started. The counts add up: a second send gives 2, not 1.
  std::vector<JObjectPtr> PriceCalls() {
    c.Step(3);
    return c.Calls("updatePrice");
  }

  HostedClient c;
};

TEST_F(IAPCatalogue, PacksAndOffersComeFromTheListAndEveryStoreIdGoesToTheHost) {
  int firstPayEvents = 0;
  const ListenerHandle handle = IAPModule::EvtFirstPay.Register(
      [&](const ClientEvent&, const EventArgs&) { ++firstPayEvents; });
  iap().ApplyProducts(Orders(
      List({Order(1, R"([{"bamboo": 0}])", "free"), Order(2, R"([{"bamboo": 60}])", "b60", 2),
            Order(3, R"([{"bamboo": 300}])", "b300", 1),
            Order(4, R"([{}, {"flashSales": 1, "firstPay": 1}])", "offer"),
            Order(5, R"([{}, {"vip": 1}])", "")})));
  // Only orders 2 and 3 count as packs. Order 1 has a bamboo amount of 0, and orders 4 and 5 are
  // offers. The sorted list puts id 3 first because its order field is 1 against 2.
  ASSERT_EQ(iap().Products.size(), 2u);
  const std::vector<IAPProductPtr> list = iap().GetProductList();
  EXPECT_EQ(list[0]->ID, 3);
  EXPECT_EQ(list[1]->ID, 2);
  ASSERT_NE(iap().firstPayIAP, nullptr);
  // One order carries both flags in its payload, so both members point to the same product.
  EXPECT_EQ(iap().firstPayIAP, iap().flashSalesIAP);
  EXPECT_EQ(iap().firstPayIAP->ID, 4);
  EXPECT_EQ(iap().vipIAP->ID, 5);
  EXPECT_EQ(firstPayEvents, 1);
  IAPModule::EvtFirstPay.Remove(handle);

  const std::vector<JObjectPtr> calls = PriceCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The argument reached the host as a string of JSON, so it is parsed before the comparison.
  const JObjectPtr sent = JToken::Parse(calls[0]["args"][0]->AsString())->AsObject();
  // The order without a store id is left out rather than sent under an empty name.
  EXPECT_EQ(sent->ToString(), R"({"free":0,"b60":0,"b300":0,"offer":0})");
}

TEST_F(IAPCatalogue, StoreIdsGoToTheHostOncePerLogin) {
  const std::string list = List({Order(2, R"([{"bamboo": 60}])", "b60")});
  iap().ApplyProducts(Orders(list));
  iap().ApplyProducts(Orders(list));
  EXPECT_EQ(PriceCalls().size(), 1u);
  // Clearing drops the packs and the offers, and also lets the store ids be sent again. That is
  // why the same list leads to a second call below.
  iap().ClearProducts();
  EXPECT_TRUE(iap().Products.empty());
  EXPECT_EQ(iap().firstPayIAP, nullptr);
  iap().ApplyProducts(Orders(list));
  EXPECT_EQ(PriceCalls().size(), 2u);
}

TEST_F(IAPCatalogue, AnEmptyListKeepsTheOffers) {
  iap().ApplyProducts(Orders(List({Order(5, R"([{}, {"vip": 1}])", "v")})));
  // An empty list does not act like ClearProducts: the VIP offer from the list before it stays.
  iap().ApplyProducts({});
  EXPECT_NE(iap().vipIAP, nullptr);
}

TEST_F(IAPCatalogue, HostPricesReachTheConfigurationInTheNextFrame) {
  c.native().OnEvent("IAP.Update", R"({"b60": "HK$8.00"})");
  // This second update arrives before a frame has run and must be merged with the first, not
  // replace it. Both prices are expected below.
  c.native().OnEvent("IAP.Update", R"({"b300": "HK$38.00"})");
  c.Step(2);
  const JObjectPtr prices = (*c.client().Config)["IAPPrice"]->GetObject();
  ASSERT_NE(prices, nullptr);
  EXPECT_EQ(prices["b60"]->OptString(), "HK$8.00");
  EXPECT_EQ(prices["b300"]->OptString(), "HK$38.00");

  // An update that is an array and not an object is ignored, and the stored prices stay as they
  // were.
  c.native().OnEvent("IAP.Update", "[1, 2]");
  c.Step(2);
  EXPECT_EQ((*c.client().Config)["IAPPrice"]->ToString(), prices->ToString());
}

}  // namespace
}  // namespace xq::testing
