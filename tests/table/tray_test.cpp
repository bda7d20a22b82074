// The capture trays: their slots in both orientations, captured pieces with their count
// badge, and taking pieces back out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/json/jtoken.h"
#include "framework/ui/adapt/adaptor_manager.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/assets/sprite.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "table/game/chess_player.h"
#include "tests/support/files/temp_folder.h"
#include "tests/table/table_fixture.h"

namespace xq {
namespace {

// The order is the slot order along a tray, so the index also gives the distance: i = 2 is "b",
// centred (2 + 0.5) * 100 = 250 from the starting edge. The tests put a side letter in front, "b"
// for the slots in red's tray and "r" for those in black's.
constexpr const char* kSlotLetters[] = {"r", "n", "b", "a", "c", "p"};

// A copy of what one tray child looked like when read, so later changes to the tray do not show in
// it. The turn is the local z angle in degrees.
struct Slot {
  std::string name;
  rt::Vec3 at;
  float turn;
  bool drawn;
};

// Reads the direct children in child order. Index i matches kSlotLetters[i] only while the tray
// holds nothing but its slots, so call it before a piece is captured. A child without an Image, or
// with an Image that has no sprite, comes back as not drawn.
std::vector<Slot> Slots(rt::RectTransform* tray) {
  std::vector<Slot> out;
  for (int i = 0; i < tray->childCount(); ++i) {
    rt::RectTransform* c = tray->GetChild(i);
    auto* image = c->gameObject()->GetComponent<rt::Image>();
    out.push_back({c->gameObject()->name(), c->localPosition(), c->localEulerAngles().z,
                   image && image->sprite});
  }
  return out;
}

TEST(Trays, PortraitTraysRunFromOppositeEnds) {
  test::TableWorld t;
  CChessPlayer& red = *t.chess().PlayerOf(0);
  CChessPlayer& black = *t.chess().PlayerOf(1);
  red.Reset();
  black.Reset();
  const std::vector<Slot> redSlots = Slots(t.chess().Capture1.get());
  const std::vector<Slot> blackSlots = Slots(t.chess().Capture2.get());
  // A fatal check, because the loop below indexes six entries in each vector.
  ASSERT_EQ(redSlots.size(), 6u);
  ASSERT_EQ(blackSlots.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Slots are 100 units long and placed by their centre: 50 for the first, 550 for the sixth.
    const float c = (i + 0.5f) * 100;
    EXPECT_EQ(redSlots[i].name, std::string("b") + kSlotLetters[i]);
    EXPECT_FLOAT_EQ(redSlots[i].at.x, red.rect.x + c);
    EXPECT_EQ(redSlots[i].turn, 0);
    EXPECT_TRUE(redSlots[i].drawn);
    EXPECT_EQ(blackSlots[i].name, std::string("r") + kSlotLetters[i]);
    // Black measures from the far edge. With a rect from x = -300 and 600 wide, red's first slot
    // would sit at -250 and black's at 250.
    EXPECT_FLOAT_EQ(blackSlots[i].at.x, black.rect.x + black.rect.width - c);
    EXPECT_EQ(blackSlots[i].turn, 180);  // the opponent faces the other way in a local game
    EXPECT_TRUE(blackSlots[i].drawn);
  }
}

TEST(Trays, LandscapeTraysRunUpAndDown) {
  test::TableWorld t({1920, 1080});
  // The kind of game decides whether black's slots are turned, so it is set before the players are
  // reset. Against the engine the expected turn is 0, where the portrait test expects 180.
  CurrentGame::Info = std::make_shared<GameInfo>(GameInfo::LocalAi(3, PlayerInfo()));
  // The packaged table stands its trays up beside the board in landscape.
  ASSERT_TRUE(t.chess().isVerticalPlacement());
  // The adaptors must give the trays their landscape shape before Reset, since the slot positions
  // are checked against the players' rects.
  for (ComponentAdaptor* adaptor : t.root()->GetComponentsInChildren<ComponentAdaptor>(true))
    adaptor->ApplyConfig();
  for (rt::RectTransform* tray : {t.chess().Capture1.get(), t.chess().Capture2.get()})
    EXPECT_GT(tray->rect().height, tray->rect().width);
  CChessPlayer& red = *t.chess().PlayerOf(0);
  CChessPlayer& black = *t.chess().PlayerOf(1);
  red.Reset();
  black.Reset();
  const std::vector<Slot> redSlots = Slots(t.chess().Capture1.get());
  const std::vector<Slot> blackSlots = Slots(t.chess().Capture2.get());
  for (int i = 0; i < 6; ++i) {
    const float c = (i + 0.5f) * 100;
    // The same spacing as in portrait, now along y: red counts up from rect.y and black counts
    // back from rect.y + height.
    EXPECT_FLOAT_EQ(redSlots[i].at.y, red.rect.y + c);
    EXPECT_FLOAT_EQ(blackSlots[i].at.y, black.rect.y + black.rect.height - c);
    EXPECT_EQ(blackSlots[i].turn, 0);  // no turned opponent against the engine
  }
}

// A placeholder atlas that names its outlines by the bare piece letter only.
void WriteLetterAtlas(const std::filesystem::path& assets) {
  std::ifstream in(assets / "Atlas" / "PlaceHolder.atlas.json");
  std::stringstream text;
  text << in.rdbuf();
  JObjectPtr sprites = JObject::Parse(text.str())["sprites"]->AsObject();
  JObjectPtr letters = JObject::New();
  // Files the red outlines under one letter, so "rn" becomes "n". No name with a side letter is
  // left, and a lookup can succeed only by the bare letter.
  for (const char* letter : kSlotLetters) letters->Set(letter, sprites[std::string("r") + letter]);
  JObjectPtr atlas = JObject::New();
  // The image stays the packaged one, so the copied outlines still refer to the picture they were
  // made for.
  atlas->Add("image", "PlaceHolder.png");
  atlas->Set("sprites", letters);
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // test loads it.
  std::ofstream(assets / "Atlas" / "Letters.atlas.json") << atlas->ToString();
}

TEST(Trays, AnAtlasWithoutSideNamesGivesTheBareLetters) {
  test::TempFolder temp;
  const std::filesystem::path assets = temp.path() / "assets";
  // The test adds an atlas of its own, so it works on a full copy and leaves the packaged assets
  // as they are.
  std::filesystem::copy(XQ_PACKAGED_ASSETS, assets, std::filesystem::copy_options::recursive);
  WriteLetterAtlas(assets);
  test::TableWorld t({1080, 1920}, assets.string());
  // The atlas name has to be in place before Reset, after which the slots are expected to show its
  // sprites.
  t.chess().res._placeHolderAtlas = "Atlas/Letters";
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Reset();
  const std::shared_ptr<Atlas> letters = Atlas::Load("Atlas/Letters");
  ASSERT_TRUE(letters);
  rt::RectTransform* tray = t.chess().Capture1.get();
  for (const char* letter : kSlotLetters) {
    rt::RectTransform* slot = tray->Find(std::string("b") + letter);
    ASSERT_TRUE(slot) << letter;
    auto* image = slot->gameObject()->GetComponent<rt::Image>();
    ASSERT_TRUE(image && image->sprite) << letter;
    const auto sprite = image->sprite;
    // The slot keeps its full name, such as "bn", while its picture has the outline stored under
    // "n".
    EXPECT_EQ(sprite->rect(), letters->GetSprite(letter)->rect()) << letter;
  }
}

// Tells three states apart: an empty string when the piece has no badge child, "hidden" when the
// badge is there but inactive, and otherwise the count it shows.
std::string BadgeOf(CChessPiece* piece) {
  rt::RectTransform* badge = piece->transform()->Find("RedPoint");
  if (!badge) return "";
  if (!badge->gameObject()->activeSelf()) return "hidden";
  return badge->gameObject()->GetComponentInChildren<rt::Text>(true)->text();
}

// Slots carry no CChessPiece, so this skips them and returns only the captured views that share
// the tray with them.
std::vector<CChessPiece*> TrayPieces(rt::RectTransform* tray) {
  std::vector<CChessPiece*> out;
  for (int i = 0; i < tray->childCount(); ++i)
    if (auto* p = tray->GetChild(i)->gameObject()->GetComponent<CChessPiece>()) out.push_back(p);
  return out;
}

TEST(Trays, TwoPawnsShowOneViewWithACountAndComeBackOneByOne) {
  test::TableWorld t;
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Reset();
  rt::RectTransform* tray = t.chess().Capture1.get();
  // Piece 22 belongs in the "bp" slot, as the position check below shows. It is taken off the
  // board before the tray receives it.
  CChessPiece* first = t.Place(22, 0x63);
  first->OffBoard();
  red.CapturePieceDirect(first);
  EXPECT_TRUE(first->isBeEaten);
  EXPECT_EQ(first->transform()->parent(), tray);
  EXPECT_EQ(first->transform()->localPosition().x, tray->Find("bp")->localPosition().x);
  EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.9f);
  EXPECT_EQ(BadgeOf(first), "");

  CChessPiece* second = t.Place(22, 0x65);
  second->OffBoard();
  // The Ref turns false once its piece is destroyed. The raw pointer cannot tell, and must not be
  // used after the capture, which merges this piece into the first view's count.
  rt::Ref<CChessPiece> secondRef = second;
  red.CapturePieceDirect(second);
  EXPECT_FALSE(secondRef);
  ASSERT_EQ(TrayPieces(tray).size(), 1u);
  EXPECT_EQ(BadgeOf(first), "2");

  // The count drops from 2 to 1 and the badge stays, now reading "1". A piece captured only once
  // has no badge at all.
  red.DelCapturePiece(6);
  ASSERT_EQ(TrayPieces(tray).size(), 1u);
  EXPECT_EQ(BadgeOf(first), "1");
  // Taking the last one removes the view itself. A further call changes nothing, and the six slots
  // remain.
  red.DelCapturePiece(6);
  EXPECT_TRUE(TrayPieces(tray).empty());
  red.DelCapturePiece(6);  // nothing left to take
  EXPECT_EQ(tray->childCount(), 6);
}

TEST(Trays, ACaptureFliesIntoTheTrayThenCounts) {
  test::TableWorld t;
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Reset();
  rt::RectTransform* tray = t.chess().Capture1.get();
  CChessPiece* knight = t.Place(19, 0x42);
  // Starts the piece upside down so that the check after CapturePiece can see it set upright at
  // once, before any time passes.
  knight->transform()->set_localEulerAngles({0, 0, 180});
  knight->OffBoard();
  int done = 0;
  red.CapturePiece(knight, [&] { ++done; });
  EXPECT_EQ(knight->transform()->localEulerAngles().z, 0);
  // At 0.2 the piece is still in flight: under the board's piece root and enlarged. By 0.3 it has
  // moved into the tray, and by 0.6 it has shrunk to 0.9 and the callback has run.
  t.world().Advance(0.2);
  EXPECT_EQ(knight->transform()->parent(), t.chess().PieceRoot.get());
  EXPECT_GT(knight->transform()->localScale().x, 1.1f);
  t.world().Advance(0.1);
  EXPECT_EQ(knight->transform()->parent(), tray);
  EXPECT_EQ(knight->transform()->localPosition().x, tray->Find("bn")->localPosition().x);
  // Joining the tray comes before the end of the animation, so being a child of the tray does not
  // mean the capture is finished.
  EXPECT_EQ(done, 0);
  t.world().Advance(0.3);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(knight->transform()->localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(knight->Image->color().a, 1);

  CChessPiece* other = t.Place(19, 0x4A);
  other->OffBoard();
  rt::Ref<CChessPiece> otherRef = other;
  red.CapturePiece(other, [&] { ++done; });
  // One step of 0.6 covers the whole flight. The second knight is destroyed and counted on the
  // first one's badge, yet its callback still runs.
  t.world().Advance(0.6);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(BadgeOf(knight), "2");
}

}  // namespace
}  // namespace xq
