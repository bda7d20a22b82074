// The bag's fills and lookups, the skin in use and the icon references.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/player/icon_module.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/ui/image.h"
#include "runtime/ui/raw_image.h"
#include "table/game/chess_piece.h"
#include "tests/core/player/item_world.h"

namespace xq::test {
namespace {

JObjectPtr Obj(const std::string& json) {
  return JObject::Parse(json);
}

TEST(Bag, LoginFillsSkipEmptyAndUnknownEntriesAndRepeatsOnlySetTheAmount) {
  ItemWorld w;
  w.bag().AcquireItemInfo(13)->SetAmount(1);  // gone with the next login
  w.bag().InitInfo(Obj(R"({"10": {"id": 10, "amount": 0}, "11": {"id": 11, "amount": 3},
      "999": {"id": 999, "amount": 2}, "301": {"id": 301, "amount": 1, "state": 2},
      "x": {"id": 11, "amount": 6, "state": 1}})"));
  // An amount of 0 in a login makes no record at all, unlike AcquireItemInfo below, which makes
  // one holding 0.
  EXPECT_FALSE(w.bag()[10]);
  EXPECT_FALSE(w.bag()[13]);
  EXPECT_FALSE(w.bag()[999]);
  // Id 11 comes twice, under the keys "11" and "x": the first entry makes the record with 3, the
  // second raises it to 6. The id inside the entry counts, not the key.
  EXPECT_EQ(w.bag()[11]->Amount, 6);
  EXPECT_EQ(w.bag()[11]->State, 0);  // the first entry had none
  EXPECT_EQ(w.bag()[301]->State, 2);
  EXPECT_FALSE(w.world().HasLog("not exist!"));  // the fills drop unknown ids silently

  // On demand: a record of 0 for a catalogue item, an error for an unknown id.
  const ItemInfoPtr coin = w.bag().AcquireItemInfo(10);
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->Amount, 0);
  // The same pointer, so the record made on demand is stored in the bag and later changes are seen
  // through both.
  EXPECT_EQ(w.bag()[10], coin);
  EXPECT_FALSE(w.bag().AcquireItemInfo(999));
  EXPECT_TRUE(w.world().HasLog("Item 999 not exist!", rt::LogLevel::Error));

  // The merge keeps what is there, sets amounts and gives new records state 0.
  w.bag().MergeInfo(Obj(R"({"10": {"id": 10, "amount": 50}, "12": {"id": 12, "amount": 2,
      "state": 2}, "11": {"id": 11, "amount": -1}})"));
  // Read through the pointer taken before the merge: the merge updates the existing record in
  // place, whereas a login fill replaces the records.
  EXPECT_EQ(coin->Amount, 50);
  EXPECT_EQ(w.bag()[12]->State, 0);
  // An amount of -1 is skipped and not clamped to 0, so the 6 from the login stays.
  EXPECT_EQ(w.bag()[11]->Amount, 6);
}

// SetAmount takes a new total, AddAmount a difference. An addition that would end below zero is
// refused as a whole: 4 - 5 leaves 4, while 4 - 4 gives 0.
TEST(Bag, TotalsFromRepliesGoToTheRecordAndAdditionsNeverBelowZero) {
  ItemWorld w;
  w.items().SetAmount(Obj(R"({"id": 13, "amount": 4})"));
  EXPECT_EQ(w.bag()[13]->Amount, 4);
  w.items().AddAmount(Obj(R"({"id": 13, "amount": -5})"));
  EXPECT_EQ(w.bag()[13]->Amount, 4);
  w.items().AddAmount(Obj(R"({"id": 13, "amount": -4})"));
  EXPECT_EQ(w.bag()[13]->Amount, 0);
  w.items().SetAmount(Obj(R"({"id": 999, "amount": 4})"));
  EXPECT_TRUE(w.world().HasLog("Item 999 not exist!", rt::LogLevel::Error));
  EXPECT_FALSE(w.bag()[999]);
}

// The bag is empty and no choice is stored, so the ids expected here are the fallback of each
// kind.
TEST(Skins, WithNothingKnownTheDefaultsAreInUse) {
  ItemWorld w;
  EXPECT_EQ(w.skins().GetCurrentSkin(ItemType::ChessSkin)->ID, 201);
  EXPECT_EQ(w.skins().GetCurrentSkin(ItemType::BackgroundSkin)->ID, 101);
  EXPECT_EQ(w.skins().GetCurrentSkin(ItemType::PieceSkin)->ID, 301);
  // A stored choice that left the catalogue gives none.
  PlayerPrefsAES::SetInt("SkinModule.NowUseChessSkin", 299);
  // The stored id wins over the default even when the catalogue has no such item: 299 gives null
  // and does not fall back to 201. Callers have to expect a null skin.
  EXPECT_FALSE(w.skins().GetCurrentSkin(ItemType::ChessSkin));
}

TEST(Skins, UsingAnOwnedSkinSwapsTheStatesStoresTheChoiceAndAnnouncesIt) {
  ItemWorld w;
  w.bag().InitInfo(Obj(R"({"301": {"id": 301, "amount": 1, "state": 2},
      "305": {"id": 305, "amount": 1, "state": 1}, "201": {"id": 201, "amount": 1, "state": 2}})"));
  std::vector<int> announced;
  SkinModule::EventOnUseSkin.Register([&](const ClientEvent&, const EventArgs& args) {
    announced.push_back(std::any_cast<int>(args.at(0)));
  });
  // The request hook calls `answer` and then the callback directly, so `used` already has its
  // value when Use returns and no stepping is needed.
  w.answer = [](const ItemWorld::Sent&) { return ItemWorld::Success("{}"); };
  std::optional<bool> used;
  w.bag()[305]->Use(1, {}, [&](bool ok) { used = ok; });
  EXPECT_EQ(used, true);
  EXPECT_EQ(w.sent.at(0).action, "Item.UseSkin");
  EXPECT_EQ(w.sent.at(0).param->ToString(), R"({"id":305})");
  // State 2 marks the skin in use and 1 one that is only owned. The swap stays within the piece
  // skins: 301 goes from 2 to 1 and 305 from 1 to 2.
  EXPECT_EQ(w.bag()[301]->State, 1);
  EXPECT_EQ(w.bag()[305]->State, 2);
  EXPECT_EQ(w.bag()[201]->State, 2);  // another kind is left alone
  EXPECT_EQ(PlayerPrefsAES::GetInt("SkinModule.NowUsePieceSkin", 0), 305);
  EXPECT_EQ(announced, std::vector<int>{305});
  EXPECT_EQ(w.skins().GetCurrentSkin(ItemType::PieceSkin)->ID, 305);
}

// Walks the real packaged table, so a skin row added without its picture or atlas fails here under
// its own id.
TEST(Skins, EverySkinOfTheCatalogueHasItsPictureAndEveryPieceSkinItsAtlas) {
  ItemWorld w;
  auto* icon = rt::GameObject::Create("Icon")->AddComponent<rt::Image>();
  auto* board = rt::GameObject::Create("Board")->AddComponent<rt::RawImage>();
  int skins = 0;
  for (const ItemDataPtr& item : w.items().itemDataDic) {
    const ItemType type = item->ItemType;
    if (type != ItemType::BackgroundSkin && type != ItemType::ChessSkin &&
        type != ItemType::PieceSkin)
      continue;
    SCOPED_TRACE(item->ID);
    ++skins;
    // Both pictures are cleared for each item; otherwise the one left by the item before could
    // satisfy the checks.
    icon->sprite = nullptr;
    board->texture = nullptr;
    w.skins().SetSkinIcon(icon, board, type, item->ID);
    // A chess skin is drawn as a texture on the raw image, the other two kinds as a sprite on the
    // icon. SetSkinIcon hides the object it does not use.
    if (type == ItemType::ChessSkin) {
      EXPECT_TRUE(board->texture);
      EXPECT_FALSE(icon->gameObject()->activeSelf());
      continue;
    }
    EXPECT_TRUE(icon->sprite);
    EXPECT_FALSE(board->gameObject()->activeSelf());
    if (type != ItemType::PieceSkin) continue;
    // The atlas is named after the item id, so skin 305 needs "PieceAtlas/305".
    const std::shared_ptr<Atlas> pieces = Atlas::Load("PieceAtlas/" + std::to_string(item->ID));
    ASSERT_TRUE(pieces);
    // Two runs of seven piece codes, 8 to 14 and 16 to 22; 15 lies between them and has no sprite
    // to check.
    for (const int pc : {8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22})
      EXPECT_TRUE(pieces->GetSprite(CChessPiece::SpriteName(pc))) << pc;
    for (const char* mated : {"rkm", "bkm"}) EXPECT_TRUE(pieces->GetSprite(mated)) << mated;
  }
  // Keeps the loop from passing on an empty or badly read table, where it would check nothing.
  EXPECT_GE(skins, 12);
}

TEST(Icons, IdsWithoutARowGiveTheEmptyIcon) {
  ItemWorld w;
  const IconModule& icons = *w.client().Icon;
  for (const int id : {0, -1, 424242}) {
    // Addresses are compared: an unknown id returns a reference to the one shared NullIcon, so
    // callers test IsValid and need no null check.
    EXPECT_EQ(&icons[id], &icons.NullIcon) << id;
    EXPECT_FALSE(icons[id].IsValid);
  }
  // Every packaged row names a sprite that exists.
  ASSERT_FALSE(icons.spriteDic.empty());
  for (const auto& [id, icon] : icons.spriteDic) EXPECT_TRUE(icon.IsValid) << id;
}

}  // namespace
}  // namespace xq::test
