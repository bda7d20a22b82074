// The item catalogue, owned-item records and the card uses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>

#include "core/player/item_info.h"
#include "core/player/item_uses.h"
#include "core/player/player_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/language.h"
#include "framework/storage/player_prefs_aes.h"
#include "tests/core/player/item_world.h"

namespace xq::test {
namespace {

JObjectPtr Obj(const std::string& json) {
  return JObject::Parse(json);
}

TEST(ItemCatalogue, EachTypeGetsItsClassAndOtherTypesAPlainItem) {
  ItemWorld w;
  // The third column is the type. Row 7 holds 301.9, which is cut to 301 and still becomes a piece
  // skin; 55 and 1 have no class of their own and give a plain ItemData.
  w.UseCatalogue(R"([[1, "k", 3, 0, "", 0], [2, "k", 4, 0, "", 0], [3, "k", 5, 0, "", 0],
      [4, "k", 6, 0, "", 0], [5, "k", 101, 0, "", 0], [6, "k", 201, 0, "", 0],
      [7, "k", 301.9, 0, "", 0], [8, "k", 55, 0, "", 0], [9, "k", 1, 0, "", 0]])");
  const std::pair<int, const std::type_info*> cases[] = {
      {1, &typeid(BackCard)},  {2, &typeid(TipCard)},        {3, &typeid(ChangeNameCard)},
      {4, &typeid(ResetCard)}, {5, &typeid(BackgroundSkin)}, {6, &typeid(ChessSkin)},
      {7, &typeid(PieceSkin)}, {8, &typeid(ItemData)},       {9, &typeid(ItemData)},
  };
  for (const auto& [id, type] : cases) {
    const ItemDataPtr item = w.items()[id];
    ASSERT_TRUE(item) << id;
    // typeid on the dereferenced pointer gives the class of the object itself, so a wrongly built
    // plain ItemData would not pass for a card.
    EXPECT_EQ(typeid(*item), *type) << id;
  }
  // A type that is no member still reaches OnUse, which refuses without a request.
  std::optional<bool> used;
  // The callback must still run with false, since a caller waiting for it would otherwise never go
  // on.
  w.items()[8]->OnUse(1, {}, [&](bool ok) { used = ok; });
  EXPECT_EQ(used, false);
  EXPECT_TRUE(w.sent.empty());
}

TEST(ItemCatalogue, SeasonSkinsMatchTheSecondPartExactly) {
  ItemWorld w;
  // Parts are split at "|" and the second is the season. For season 3, row 1 fails on its first
  // part, row 2 has 30, row 3 has no second part and row 4 is another type, which leaves row 5
  // before row 6. The third part "gold" does no harm.
  w.UseCatalogue(R"([[1, "k", 301, 0, "1|3", 0], [2, "k", 301, 0, "2|30", 0],
      [3, "k", 301, 0, "2", 0], [4, "k", 201, 0, "2|3", 0], [5, "k", 301, 0, "2|3|gold", 0],
      [6, "k", 301, 0, "2|3", 0]])");
  const ItemDataPtr found = w.items().FindSeasonSkinItem(ItemType::PieceSkin, 3);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ID, 5);  // the first in table order whose parts are 2 and 3
  EXPECT_EQ(w.items().FindSeasonSkinItem(ItemType::ChessSkin, 3)->ID, 4);
  // Season 31 matches no row, and neither "3" nor "30" may count as a partial match.
  EXPECT_FALSE(w.items().FindSeasonSkinItem(ItemType::PieceSkin, 30 + 1));
  EXPECT_FALSE(w.items().FindSeasonSkinItem(std::nullopt, 3));
  // A search by type alone ignores the parts, so it returns row 1, which the season search passed
  // over.
  EXPECT_EQ(w.items().FindItemByType(ItemType::PieceSkin)->ID, 1);
  EXPECT_FALSE(w.items().FindItemByType(ItemType::Vip));
}

TEST(ItemCatalogue, ThePackagedTableNamesAndPicturesEveryItem) {
  ItemWorld w(LanguageEnum::en);
  ASSERT_FALSE(w.items().itemDataDic.empty());
  EXPECT_EQ(w.items()[10]->Name, "Coins");
  EXPECT_EQ(w.items()[10]->ItemType, ItemType::Coin);
  EXPECT_EQ(w.items()[11]->ItemType, ItemType::Bamboo);
  // For the skin types the enum value is also the id of the first item of that type, which is why
  // the cast can serve as the expected id: 101, 201 and 301.
  for (const ItemType skin : {ItemType::BackgroundSkin, ItemType::ChessSkin, ItemType::PieceSkin})
    EXPECT_EQ(w.items().FindItemByType(skin)->ID, static_cast<int>(skin));
  for (const ItemDataPtr& item : w.items().itemDataDic) {
    SCOPED_TRACE(item->ID);
    // rfind with position 0 returns 0 only when the name starts with the prefix, so a name still
    // showing its text key fails.
    EXPECT_NE(item->Name.rfind("ItemName_", 0), 0u) << item->Name;  // localized
    EXPECT_TRUE(item->SpriteData.IsValid);
    EXPECT_TRUE(item->FrameData.IsValid);
  }
}

TEST(ItemInfo, AmountsNeverGoBelowZeroAndOnlyAChangeIsAnnounced) {
  ItemWorld w;
  const ItemInfoPtr coin = w.bag().AcquireItemInfo(ItemType::Coin);
  ASSERT_TRUE(coin);
  int changes = 0, coinEvents = 0;
  auto listening = coin->Data->OnAmountChange.Subscribe([&] { ++changes; });
  PlayerModule::EventCoinChanged.Register(
      [&](const ClientEvent&, const EventArgs&) { ++coinEvents; });
  // A negative total is clamped to 0. As the record already holds 0, nothing changes and no
  // listener is called.
  coin->SetAmount(-5);
  EXPECT_EQ(coin->Amount, 0);
  EXPECT_EQ(changes, 0);  // 0 it was
  coin->SetAmount(2);
  // The repeated 2 is no change, so each of the two counters stays at 1.
  coin->SetAmount(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(coinEvents, 1);

  struct Case {
    int delta;
    bool ok;
    int after;
  } cases[] = {{0, false, 2}, {-3, false, 2}, {-2, true, 0}, {5, true, 5}};
  // The cases run in order on one record that starts at 2: a change of 0 is refused, -3 would give
  // -1 and is refused, -2 leaves 0 and 5 leaves 5. Reordering them breaks the expected amounts.
  for (const Case& c : cases) {
    EXPECT_EQ(coin->ChangeAmount(c.delta), c.ok) << c.delta;
    EXPECT_EQ(coin->Amount, c.after) << c.delta;
  }
}

TEST(ItemInfo, ReplyObjectsGiveZeroForMissingStateAndChangeAndThrowForMissingAmounts) {
  ItemWorld w;
  const ItemInfo reward(Obj(R"({"id": 10, "amount": 7})"));
  // A record built from a reply points at the catalogue's own item, not at a copy.
  EXPECT_EQ(reward.Data, w.items()[10]);
  EXPECT_EQ(reward.State, 0);
  EXPECT_EQ(reward.Change, 0);
  EXPECT_EQ(ItemInfo(Obj(R"({"id": 10, "amount": 7, "change": 3})")).Change, 3);
  // An unknown id does not throw here; it leaves Data null, so code reading a reply has to check
  // it.
  EXPECT_FALSE(ItemInfo(Obj(R"({"id": 999, "amount": 1})")).Data);
  EXPECT_ANY_THROW(w.items().SetAmount(Obj(R"({"id": 10})")));
}

TEST(CardUse, TooFewOwnedCallsBackFalseAndSendsNothing) {
  ItemWorld w;
  const ItemInfoPtr tips = w.bag().AcquireItemInfo(ItemType::TipCard);
  tips->SetAmount(1);
  std::optional<bool> used;
  // One card is owned and two are asked for, so the refusal comes before any request, and at once.
  tips->Use(2, {}, [&](bool ok) { used = ok; });
  EXPECT_EQ(used, false);
  EXPECT_TRUE(w.sent.empty());
}

TEST(CardUse, ASuccessfulReplySetsTheCardsTotalAndAFailureLeavesIt) {
  struct Case {
    ItemType type;
    std::vector<std::string> args;
    const char* action;
    const char* param;
  } cases[] = {
      {ItemType::BackCard, {}, "Item.UseUndo", R"({"amount":1})"},
      {ItemType::TipCard, {}, "Item.UseTipCard", R"({"amount":1})"},
      {ItemType::ResetCard, {}, "Item.UseResetGame", R"({"id":15})"},
      {ItemType::ChangeNameCard, {"新名"}, "Item.UseChangeName", R"({"name":"新名"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A new world for each case, so that `sent` and `renamedTo` count the requests of this card
    // alone.
    ItemWorld w;
    const ItemInfoPtr card = w.bag().AcquireItemInfo(c.type);
    card->SetAmount(9);
    w.answer = [](const ItemWorld::Sent&) { return ItemWorld::Failure("道具不足"); };
    std::optional<bool> used;
    card->Use(1, c.args, [&](bool ok) { used = ok; });
    EXPECT_EQ(used, false);
    // The amount is not lowered ahead of the reply, so a failed use has nothing to give back.
    EXPECT_EQ(card->Amount, 9);

    // The reply's amount is the new total, not the number spent: using one card takes the record
    // from 9 to 4 because the server says 4.
    w.answer = [](const ItemWorld::Sent&) {
      return ItemWorld::Success(R"({"amount": 4, "name": "新名"})");
    };
    card->Use(1, c.args, [&](bool ok) { used = ok; });
    EXPECT_EQ(used, true);
    EXPECT_EQ(card->Amount, 4);
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(w.sent.back().action, c.action);
    // The expected text goes through Parse and ToString as well, so spacing cannot make the two
    // differ. The reset card sends its item id where the undo and tip cards send an amount.
    EXPECT_EQ(w.sent.back().param->ToString(), JObject::Parse(c.param)->ToString());
    // Only the name card calls the renamed hook, and only for the success: two uses, one entry.
    EXPECT_EQ(w.renamedTo.size(), c.type == ItemType::ChangeNameCard ? 1u : 0u);
  }
}

TEST(LocalItemMerge, SendsTheFiveCountersInOrderEvenWhenZeroAndMergesTheReply) {
  ItemWorld w;
  // The stored "Hint" counter is sent as item 13, the tip card; the other four were never set and
  // go out as 0.
  PlayerPrefsAES::SetInt("Hint", 3);
  w.answer = [](const ItemWorld::Sent&) {
    return ItemWorld::Success(R"({"13": {"id": 13, "amount": 5}})");
  };
  std::optional<bool> merged;
  w.items().MergeLocalItemInfo([&](bool ok) { merged = ok; });
  ASSERT_EQ(w.sent.size(), 1u);
  EXPECT_EQ(w.sent[0].action, "User.MergeLocalItem");
  EXPECT_EQ(w.sent[0].param->ToString(),
            R"({"param":[{"id":10,"amount":0},{"id":12,"amount":0},{"id":13,"amount":3},)"
            R"({"id":14,"amount":0},{"id":15,"amount":0}]})");
  EXPECT_EQ(merged, true);
  ASSERT_TRUE(w.bag()[13]);
  // The bag takes the 5 from the reply, not the 3 that was sent, because the server decides the
  // total.
  EXPECT_EQ(w.bag()[13]->Amount, 5);
  EXPECT_EQ(w.bag()[13]->State, 0);
}

}  // namespace
}  // namespace xq::test
