/*
 * Checks how the bag is filled from login and merge JSON, and how the catalogue finds an item by
 * its type. The fixture builds a client from the item and bag modules alone, fills it from the
 * test assets and keeps a pointer to its bag. The bag test feeds JSON objects in and compares the
 * whole content at once, copied into a plain map of id to amount and state.
 */
#include "core/player/bag_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/player/item_module.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

// The bag over a catalogue of two items, 1001 and 3001.
class BagTest : public ::testing::Test {
 protected:
  BagTest() {
    InstallClientAssembly();
    Client::InstallModuleAssembly([](Client& c) {
      c.AddModule(c.Item);
      c.AddModule(c.Bag);
    });
    Client* client = Client::Create();
    client->Init(nullptr);
    bag = client->Bag;
  }

  std::map<int, std::pair<int, int>> Held() const {
    std::map<int, std::pair<int, int>> held;
    for (const auto& [id, info] : bag->itemInfoDic) held[id] = {info.Amount, info.State};
    return held;
  }

  rt::test::World w{{.assets = XQ_PLAYER_TEST_ASSETS}};
  BagModule* bag = nullptr;
};

TEST_F(BagTest, TheLoginReplacesTheBagAndTheMergeAddsToIt) {
  using Items = std::map<int, std::pair<int, int>>;
  // This record has to vanish: the next InitInfo starts from an empty bag, so the 9 of 3001 is not
  // carried over.
  bag->InitInfo(JObject::Parse(R"({"a": {"id": 3001, "amount": 9, "state": 1}})")->AsObject());
  // Nothing, an amount of 0 or less, an id twice, an id outside the catalogue.
  bag->InitInfo(JObject::Parse(R"({
      "a": {"id": 1001, "amount": 0}, "b": {"id": 1001, "amount": -3},
      "c": {"id": 1001, "amount": 5, "state": 2}, "d": {"id": 1001, "amount": 7, "state": 1},
      "e": {"id": 4242, "amount": 1}})")
                    ->AsObject());
  // Entry c makes the record as {5, 2}; entry d finds it there and sets only the amount, so its
  // state 1 is dropped and {7, 2} remains.
  EXPECT_EQ(Held(), (Items{{1001, {7, 2}}}));

  bag->MergeInfo(
      JObject::Parse(
          R"({"x": {"id": 3001, "amount": 2, "state": 1}, "y": {"id": 1001, "amount": 0}})")
          ->AsObject());
  // The merge gives 3001 state 0 although the entry says 1, and the amount of 0 for 1001 is
  // skipped instead of clearing the 7.
  EXPECT_EQ(Held(), (Items{{1001, {7, 2}}, {3001, {2, 0}}}));

  bag->InitInfo(JObject::New());
  EXPECT_TRUE(bag->itemInfoDic.empty());
}

TEST_F(BagTest, TheCatalogueFindsTheFirstItemOfAType) {
  const ItemModule& items = *Client::Ins()->Item;
  EXPECT_EQ(items.FindItemByType(ItemType::Coin), 1001);
  EXPECT_EQ(items.FindItemByType(ItemType::BackCard), 3001);
  EXPECT_EQ(items.FindItemByType(ItemType::TipCard), std::nullopt);
}

}  // namespace
}  // namespace xq
