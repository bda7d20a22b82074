// The board view on the packaged table template: squares and positions, piece views, moves
// and the skin they are drawn with.
#include <gtest/gtest.h>

#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/assets/sprite.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/image.h"
#include "table/game/turn_timer.h"
#include "tests/table/table_fixture.h"

namespace xq {
namespace {

// Lists the 90 playable squares row by row from the top, nine files in each of ten ranks, leaving
// out the border cells of the 16-wide square numbering.
std::vector<int> BoardSquares() {
  std::vector<int> out;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 9; ++x) out.push_back(CChessBoard::LocToSq(x, y));
  return out;
}

TEST(BoardGeometry, SquaresAndPositionsRoundTripBothWays) {
  test::TableWorld t;
  CChessBoard& b = t.board();
  EXPECT_FLOAT_EQ(b.squareSizeX, 104);
  EXPECT_FLOAT_EQ(b.squareSizeY, 104);
  for (bool flip : {false, true}) {
    b.Flip = flip;
    // The same Flip applies to both conversions, so this proves they are inverses, not that the
    // orientation is right; the corner test covers that. ASSERT stops at the first square that
    // fails.
    for (int sq : BoardSquares()) ASSERT_EQ(b.PosToSq(b.SqToPos(sq)), sq) << sq << " flip " << flip;
  }
}

TEST(BoardGeometry, TheCornersSwapWhenFlipped) {
  test::TableWorld t;
  CChessBoard& b = t.board();
  const rt::Vec2 topLeft{b.squareLeft, b.squareTop};
  // Nine files have eight gaps and ten ranks have nine, so with squares of 104 the grid is 832 by
  // 936, matching the markers at 416 and 468 either side of the centre.
  const rt::Vec2 bottomRight{b.squareLeft + 8 * b.squareSizeX, b.squareTop - 9 * b.squareSizeY};
  EXPECT_EQ(b.SqToPos(0x33), topLeft);
  EXPECT_EQ(b.SqToPos(0xCB), bottomRight);
  // Flipping mirrors both axes, a half turn of the board, so opposite corners trade places.
  b.Flip = true;
  EXPECT_EQ(b.SqToPos(0x33), bottomRight);
  EXPECT_EQ(b.SqToPos(0xCB), topLeft);
  // The markers sit on the picture's grid corners: file 0 of the bottom rank, file 8 of the top.
  EXPECT_EQ(b.LeftBottom->localPosition().xy(), (rt::Vec2{-416, -468}));
  EXPECT_EQ(b.RightTop->localPosition().xy(), (rt::Vec2{416, 468}));
}

TEST(BoardGeometry, HalfwayPointsRoundToTheEvenFile) {
  test::TableWorld t;
  CChessBoard& b = t.board();
  const auto at = [&](float file) {
    return rt::Vec2{b.squareLeft + file * b.squareSizeX, b.squareTop};
  };
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where rounding up would give
  // 3 for the first. In the same way -0.5 becomes 0, which keeps the point on the board.
  EXPECT_EQ(b.PosToSq(at(2.5f)), CChessBoard::LocToSq(2, 0));
  EXPECT_EQ(b.PosToSq(at(3.5f)), CChessBoard::LocToSq(4, 0));
  EXPECT_EQ(b.PosToSq(at(-0.5f)), CChessBoard::LocToSq(0, 0));
  // A world point has to pass back through the board's transform first. 0x77 is file 4, rank 4,
  // because both hex digits count from 3.
  EXPECT_EQ(b.WorldPosToSq(b.transform()->TransformPoint(b.SqToPos(0x77))), 0x77);
}

TEST(PieceViews, SpriteNamesOfTheFourteenCodes) {
  // Red codes run from 8 to 14 and black from 16 to 22, so the same kind differs by 8: 12 is "rr"
  // and 20 is "br". 15 belongs to neither side.
  const struct {
    int pc;
    const char* name;
  } cases[] = {{8, "rk"},  {9, "ra"},  {10, "rb"}, {11, "rn"}, {12, "rr"}, {13, "rc"}, {14, "rp"},
               {16, "bk"}, {17, "ba"}, {18, "bb"}, {19, "bn"}, {20, "br"}, {21, "bc"}, {22, "bp"}};
  for (const auto& c : cases) EXPECT_EQ(CChessPiece::SpriteName(c.pc), c.name) << c.pc;
}

// Returns what a tap on the middle of the piece would reach, which is the object behind it when
// the piece itself does not take taps.
rt::GameObject* HitAt(test::TableWorld& t, const CChessPiece* piece) {
  const rt::Vec2 screen = piece->transform()->TransformPoint({0, 0});
  return t.world().world().Extension<rt::CanvasSystem>().Raycast(screen);
}

TEST(PieceViews, OnlyTheSideToMoveTakesTaps) {
  test::TableWorld t;
  CChessPiece* red = t.Place(12, 0xC3);
  CChessPiece* black = t.Place(20, 0x33);
  CChessPiece* captured = t.Place(14, 0x77);
  captured->OffBoard();
  // Leaving the board renames the view to square 0, so lookups by its former square name no longer
  // find it.
  EXPECT_EQ(captured->gameObject()->name(), "Sq0");
  t.world().Step(1);
  // Guards the expectations below, which rely on red, side 0, being the one to move.
  ASSERT_EQ(t.chess().Pos.sdPlayer, 0);
  EXPECT_EQ(HitAt(t, red), red->gameObject());
  EXPECT_EQ(HitAt(t, black), t.board().gameObject());
  EXPECT_EQ(HitAt(t, captured), t.board().gameObject());
  // No step runs after the change of side, so whether a piece takes taps must follow the position
  // at the moment of the raycast.
  t.chess().Pos.ChangeSide();
  EXPECT_EQ(HitAt(t, black), black->gameObject());
  EXPECT_EQ(HitAt(t, red), t.board().gameObject());
}

TEST(PieceViews, AMoveTakesFourTenthsAndUpdatesTheMapAtOnce) {
  test::TableWorld t;
  CChessPiece* rook = t.Place(12, 0xC3);
  t.Place(20, 0x33);
  int done = 0;
  rook->MoveTo(0xA3, [&] { ++done; });
  // Everything up to the first Advance is checked with no time passed: the map, the square and the
  // name change when the move starts, and only the drawn position lags behind.
  EXPECT_EQ(t.chess().PieceMap[0xA3].get(), rook);
  EXPECT_FALSE(t.chess().PieceMap[0xC3]);
  EXPECT_EQ(rook->sq, 0xA3);
  // The name uses the square number in decimal: 0xA3 is 163.
  EXPECT_EQ(rook->gameObject()->name(), "Sq163");
  rt::RectTransform* root = t.chess().PieceRoot.get();
  // The last sibling is drawn on top, so the moving piece passes over the others instead of under
  // them.
  EXPECT_EQ(rook->transform()->GetSiblingIndex(), root->childCount() - 1);
  EXPECT_EQ(root->Find("Sq163"), rook->transform());

  // The two advances bracket the 0.4 second duration: at 0.35 the callback has not run, at 0.45 it
  // has run exactly once.
  t.world().Advance(0.35);
  EXPECT_EQ(done, 0);
  t.world().Advance(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(rook->transform()->localPosition().xy(), t.board().SqToPos(0xA3));
  // The scale must be back at 1 once the move ends, whatever it was on the way.
  EXPECT_EQ(rook->transform()->localScale().x, 1);
}

TEST(PieceViews, ASkinChangeShowsOnPiecesPlacedAfterIt) {
  test::TableWorld t;
  CChessPiece* before = t.Place(8, 0xC7);
  const auto texture = [](const CChessPiece* p) { return p->Image->sprite->texture()->name(); };
  const std::string oldTexture = texture(before);
  // The setting is written straight to storage with no notice to the board, so the new skin can
  // only show if placing a piece reads it afresh.
  PlayerPrefsAES::SetInt("SkinModule.NowUsePieceSkin", 303);
  CChessPiece* after = t.Place(16, 0x37);
  ASSERT_TRUE(after->Image->sprite);
  EXPECT_NE(texture(after), oldTexture);
  // The piece placed earlier keeps its texture even after the new skin has been loaded for another
  // one.
  EXPECT_EQ(texture(before), oldTexture);
  EXPECT_EQ(texture(after), t.chess().res.PieceAtlas()->SpriteAtlas->texture()->name());
}

TEST(TableEffects, EachEffectPlaysUnderTheGameObjectAndRemovesItself) {
  test::TableWorld t;
  const CChessRes& res = t.chess().res;
  for (const std::string* fx :
       {&res.fxStart, &res.fxCheck, &res.fxMate1, &res.fxMate2, &res.fxTimeout1, &res.fxTimeout2}) {
    SCOPED_TRACE(*fx);
    // The old child count is also the index of the new child, since children are appended at the
    // end.
    const int before = t.chess().transform()->childCount();
    res.SpawnFx(*fx);
    ASSERT_EQ(t.chess().transform()->childCount(), before + 1);
    // The reference turns false once the object is destroyed, so it can be tested after the
    // removal. Each effect must still exist at 0.5 seconds and be gone by 2.
    rt::Ref<rt::GameObject> spawned = t.chess().transform()->GetChild(before)->gameObject();
    EXPECT_EQ(spawned->transform().localPosition(), (rt::Vec3{0, 0, 0}));
    t.world().Advance(0.5);
    EXPECT_TRUE(spawned);
    t.world().Advance(1.5);
    EXPECT_FALSE(spawned);
  }
  // An unknown effect must leave an error in the log naming its path, and must not throw.
  res.SpawnFx("UI/Table/Fx/None");
  EXPECT_TRUE(t.world().HasLog("no effect UI/Table/Fx/None", rt::LogLevel::Error));
}

TEST(TurnRing, FillsTurnsAndReddens) {
  test::TableWorld t;
  auto tpl = rt::Assets::Load<rt::Template>("UI/Table/TurnRing");
  ASSERT_TRUE(tpl);
  rt::GameObject* go = rt::Instantiate(*tpl, t.root()->transform().parent());
  auto* ring = go->GetComponent<TurnTimer>();
  ASSERT_TRUE(ring);
  const struct {
    float t;
    bool red;
    const char* ringSprite;
    // The cases run in order on one ring: the last returns from red to normal, which shows that
    // the ordinary sprites are restored.
    const char* fxSprite;
  } cases[] = {{0.75f, false, "d_progress", "d_progress_effect"},
               {0.2f, true, "d_progress_red", "d_progress_effect_red"},
               {0.5f, false, "d_progress", "d_progress_effect"}};
  for (const auto& c : cases) {
    ring->Set(c.t, c.red);
    EXPECT_FLOAT_EQ(ring->ring->fillAmount(), c.t);
    // The effect turns clockwise with the fill, and the angle reads back unwrapped: 0.75 gives
    // -270, 0.2 gives -72 and 0.5 gives -180.
    EXPECT_FLOAT_EQ(ring->fx->transform()->localEulerAngles().z, -360 * c.t);
    EXPECT_EQ(ring->ring->sprite->name(), std::string("Menu:") + c.ringSprite);
    EXPECT_EQ(ring->fx->sprite->name(), std::string("Menu:") + c.fxSprite);
  }
}

}  // namespace
}  // namespace xq
