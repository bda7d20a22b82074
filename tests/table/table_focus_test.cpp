// The remote control on the table: which pieces take the focus, and the substitute target
// that keeps it when a captured piece leaves its square.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/focus/focus_item.h"
#include "framework/ui/widgets/tv_mode.h"
#include "table/game/chess_player.h"
#include "table/game/temp_piece_item.h"
#include "tests/table/table_fixture.h"

namespace xq {
namespace {

using ZPlugin::Focus::FocusItem;

// Throws instead of returning null, so a template without the component fails the test with a
// clear message.
FocusItem& ItemOf(CChessPiece* piece) {
  auto* item = piece->gameObject()->GetComponent<FocusItem>();
  if (!item) throw std::runtime_error("a piece view without a focus item");
  return *item;
}

// The member t is built before the constructor body runs, so the table has already taken its first
// step when TV mode goes on. The destructor body clears the source while the table still exists,
// which keeps TV mode out of later tests.
class TvTable : public ::testing::Test {
 protected:
  TvTable() {
    TvMode::SetSource([] { return true; });
  }
  ~TvTable() override { TvMode::SetSource(nullptr); }
  test::TableWorld t;
};

TEST_F(TvTable, OnlyTheBoardsPiecesOfTheSideToMoveTakeTheFocus) {
  CChessPiece* red = t.Place(12, 0xC3);
  CChessPiece* black = t.Place(20, 0x33);
  CChessPiece* taken = t.Place(13, 0xC7);
  taken->OffBoard();
  // The items are read after a step, both here and after the side changes.
  t.world().Step(1);
  EXPECT_TRUE(ItemOf(red).enabled());
  EXPECT_FALSE(ItemOf(black).enabled());
  EXPECT_FALSE(ItemOf(taken).enabled());
  t.chess().Pos.ChangeSide();
  t.world().Step(1);
  EXPECT_FALSE(ItemOf(red).enabled());
  EXPECT_TRUE(ItemOf(black).enabled());
}

TEST_F(TvTable, ACapturedPieceHandsItsFocusToTheSubstituteUntilItMovesOn) {
  TempPieceItem* temp = TempPieceItem::Ins;
  ASSERT_NE(temp, nullptr);
  ASSERT_TRUE(temp->tempItem);
  EXPECT_FALSE(temp->tempItem->enabled());
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Reset();
  CChessPiece* knight = t.Place(19, 0x42);
  // Black is not to move, so the knight's item is switched on by hand to give the capture a focus
  // to hand over.
  ItemOf(knight).set_enabled(true);
  // Read before the capture, which takes the knight off this square.
  const rt::Vec3 square = knight->transform()->localPosition();
  red.CapturePiece(knight, nullptr);
  EXPECT_EQ(temp->transform()->parent(), t.chess().PieceRoot.get());
  EXPECT_EQ(temp->transform()->localPosition(), square);
  EXPECT_TRUE(temp->tempItem->enabled());
  EXPECT_TRUE(temp->tempItem->FirstFocus);
  EXPECT_FALSE(ItemOf(knight).enabled());

  // Losing the focus does not switch the substitute off at once: it is still on after 0.15 seconds
  // and off by 0.25.
  temp->tempItem->OnLoseFocus.Invoke();
  t.world().Advance(0.15);
  EXPECT_TRUE(temp->tempItem->enabled());
  t.world().Advance(0.1);
  EXPECT_FALSE(temp->tempItem->enabled());

  red.CapturePiece(t.Place(20, 0x33), nullptr);
  ASSERT_TRUE(temp->tempItem->enabled());
  // Clean has to bring the substitute home even when it never lost the focus.
  t.chess().Clean();
  EXPECT_EQ(temp->transform()->parent(), t.chess().transform());
  EXPECT_FALSE(temp->tempItem->enabled());
}

// Makes the same capture as above but with no TV source set, so the substitute keeps its parent
// and stays disabled.
TEST(TableFocus, OffTvTheSubstituteStaysPut) {
  test::TableWorld t;
  CChessPlayer& red = *t.chess().PlayerOf(0);
  red.Reset();
  red.CapturePiece(t.Place(19, 0x42), nullptr);
  EXPECT_EQ(TempPieceItem::Ins->transform()->parent(), t.chess().transform());
  EXPECT_FALSE(TempPieceItem::Ins->tempItem->enabled());
}

}  // namespace
}  // namespace xq
