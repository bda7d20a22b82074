/*
 * Tests the opening book from its text form to the move picked for a position. The text is a flat
 * list of numbers read in threes as lock, move and weight, and sorted by lock; a position finds
 * its rows by its own lock or by that of its mirror image. Most tests install a text through the
 * BookText guard, build a position and call bookMove with a seeded random source. The book source
 * and the log sink are global, so each test has to reset what it sets.
 */
#include "engine/book.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/chess_util.h"
#include "engine/engine_log.h"
#include "engine/iccs.h"
#include "engine/position.h"
#include "engine/random_source.h"
#include "tests/engine/engine_test_util.h"

namespace engine {

namespace {

using test::BookText;
using test::FromFen;
using test::kStart;
using test::Play;

// Must equal the zobristLock of the start position; otherwise the rows built with it would not be
// found and bookMove would return 0.
constexpr int kStartLock = 86398677;

std::string Row(int lock, const char* iccs, int weight) {
  return std::to_string(lock) + "," + std::to_string(IccsToMove(iccs)) + "," +
         std::to_string(weight);
}

// The comma between rows is required because fields form one stream. None follows the last row,
// since a trailing comma makes the whole text invalid.
std::string Rows(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += (text.empty() ? "" : ",\n") + row;
  return text;
}

// Collects the engine's log lines while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the capture must stay where it was built until the
    // destructor removes the sink.
    SetEngineLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { SetEngineLogSink(nullptr); }
  std::vector<std::string> lines;
};

TEST(BookAsset, BadOrEmptyAssetsGiveAnEmptyBookAndOneLogLine) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"blank", " \n"},
      {"fewer than three fields", "1,2"},
      {"a word", "86398677,42922,three"},
      {"an empty field", "86398677,,3"},
      {"a trailing comma", "86398677,42922,3,"},
      {"beyond 32 bits", "4294967296,42922,3"},
      {"a fraction", "86398677,42922,3.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    CChessBook::SetSource([text = c.text] { return text; });
    CChessPosition first;
    CChessPosition second;
    EXPECT_TRUE(CChessBook::BOOK_DAT().empty());
    first.ParseFen(kStart);
    RandomSource random(1);
    EXPECT_EQ(first.bookMove(random), 0);
    // BOOK_DAT and bookMove both need the book, yet one line is logged: a failed load is not
    // repeated until another source is set.
    EXPECT_EQ(log.lines.size(), 1u);
  }
  CChessBook::SetSource(nullptr);
}

TEST(BookAsset, RowsAreReadInThreesAndSortedByLock) {
  // Spaces and line breaks around fields are allowed; a last incomplete row is dropped.
  const auto rows = CChessBook::Parse("5,1,1,\n-3, 2 ,1,5,3,+2,-2147483648,4,0,9,9", nullptr);
  ASSERT_TRUE(rows.has_value());
  std::vector<std::vector<int>> got;
  for (const BookRow& r : *rows) got.push_back({r.lock, r.mv, r.weight});
  const std::vector<std::vector<int>> expected = {
      {-2147483648, 4, 0}, {-3, 2, 1}, {5, 1, 1}, {5, 3, 2}};
  EXPECT_EQ(got, expected);
}

TEST(BookMove, PicksOnlyLegalListedMoves) {
  // Illegal rows of the position (a king's jump, a move off the board, garbage) are skipped.
  BookText book(Rows({Row(kStartLock, "e0e2", 5), Row(kStartLock, "h2e2", 1),
                      std::to_string(kStartLock) + ",70000,5", std::to_string(kStartLock) + ",-7,5",
                      std::to_string(kStartLock) + ",0,5"}));
  CChessPosition pos = FromFen(kStart);
  RandomSource random(9);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(MoveToIccs(pos.bookMove(random)), "h2e2");
}

TEST(BookMove, AllRowsIllegalOrUnknownPositionGivesNothing) {
  // The king cannot go two squares, and the rook on a0 would have to jump its own pawn on a3.
  // After h2e2 the lock differs, so no row matches at all.
  BookText book(Rows({Row(kStartLock, "e0e2", 5), Row(kStartLock, "a0a5", 1)}));
  CChessPosition pos = FromFen(kStart);
  RandomSource random(9);
  EXPECT_EQ(pos.bookMove(random), 0);
  ASSERT_TRUE(Play(pos, "h2e2"));
  EXPECT_EQ(pos.bookMove(random), 0);
}

TEST(BookMove, FindsAPositionThroughItsMirrorImage) {
  CChessPosition left = FromFen(kStart);
  ASSERT_TRUE(Play(left, "b2e2"));
  // The row belongs to the position after b2e2, while the lookup is made after h2e2, its
  // left-right reflection. The stored reply b9c7 must therefore be reflected too, b to h and c to
  // g, giving h9g7.
  BookText book(Row(left.zobristLock, "b9c7", 1));
  CChessPosition right = FromFen(kStart);
  ASSERT_TRUE(Play(right, "h2e2"));
  RandomSource random(9);
  const int mv = right.bookMove(random);
  EXPECT_EQ(MoveToIccs(mv), "h9g7");
  EXPECT_TRUE(right.legalMove(mv));
}

TEST(BookMove, ScansRowsAtBothEndsOfTheTable) {
  // The start position owns the first and, in a second book, the last rows of the table.
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last);
    const std::string other = Row(last ? kStartLock - 1 : kStartLock + 1, "a0a1", 1);
    const std::string mine = Rows({Row(kStartLock, "h2e2", 1), Row(kStartLock, "b2e2", 1)});
    // The neighbours' locks differ by one, so sorting puts the two start rows at indices 0 and 1,
    // or at 2 and 3. Both moves must turn up, which needs a scan that reaches the table's edge
    // without stepping past it.
    BookText book(last ? Rows({other, other, mine}) : Rows({mine, other, other}));
    CChessPosition pos = FromFen(kStart);
    RandomSource random(9);
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[MoveToIccs(pos.bookMove(random))];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["h2e2"], 0);
    EXPECT_GT(seen["b2e2"], 0);
  }
}

TEST(BookMove, WeightsSetTheOdds) {
  BookText book(
      Rows({Row(kStartLock, "h2e2", 3), Row(kStartLock, "b0c2", 1), Row(kStartLock, "c3c4", 0)}));
  CChessPosition pos = FromFen(kStart);
  RandomSource random(2024);
  std::map<std::string, int> seen;
  constexpr int kPicks = 8000;
  for (int i = 0; i < kPicks; ++i) ++seen[MoveToIccs(pos.bookMove(random))];
  // count is used because indexing the map would insert the missing key. The limit of 200 below is
  // about five times the spread.
  EXPECT_EQ(seen.count("c3c4"), 0u);
  // Expected 6000 and 2000; the binomial spread is about 40.
  EXPECT_NEAR(seen["h2e2"], 6000, 200);
  EXPECT_NEAR(seen["b0c2"], 2000, 200);
}

TEST(BookMove, NegativeWeightsAreNeverPicked) {
  // Were -5 added to the total, it would be -4 and no sensible draw could follow.
  BookText book(Rows({Row(kStartLock, "h2e2", -5), Row(kStartLock, "b0c2", 1)}));
  CChessPosition pos = FromFen(kStart);
  RandomSource random(4);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(MoveToIccs(pos.bookMove(random)), "b0c2");
}

TEST(BookAsset, BinarySearchFindsAnyRowOfTheLock) {
  const std::vector<BookRow> rows = {{-5, 1, 1}, {2, 1, 1}, {2, 2, 1}, {9, 1, 1}};
  EXPECT_EQ(CChessPosition::binarySearch(rows, -5), 0);
  // Lock 2 sits at indices 1 and 2 and either may be returned, so the lock is checked and not the
  // index.
  EXPECT_EQ(rows[CChessPosition::binarySearch(rows, 2)].lock, 2);
  EXPECT_EQ(CChessPosition::binarySearch(rows, 9), 3);
  EXPECT_EQ(CChessPosition::binarySearch(rows, 3), -1);
  EXPECT_EQ(CChessPosition::binarySearch({}, 3), -1);
}

}  // namespace

}  // namespace engine
