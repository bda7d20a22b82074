/*
 * Holds the opening book to the list of lines it is made from. The committed asset must equal a
 * fresh build, its rows must be playable in the positions the lines pass through, and the engine
 * must answer from it without searching. Positions are matched by their zobristLock throughout.
 * The later tests feed small lists to the maker itself, to pin down how weights add up, how errors
 * are worded and how rows are written.
 */
#include "tools/book/book_maker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/book.h"
#include "engine/chess_util.h"
#include "engine/iccs.h"
#include "engine/position.h"
#include "engine/random_source.h"
#include "engine/search.h"

namespace engine {

namespace {

// Binary mode keeps the bytes as they are, since the asset is compared exactly. A file that cannot
// be opened reads as an empty string.
std::string ReadAsset(const std::string& name) {
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every position the listed lines reach, by lock, as FEN text.
std::map<int, std::string> ReachedPositions(const std::string& lineList) {
  std::map<int, std::string> reached;
  std::istringstream lines(lineList);
  for (std::string line; std::getline(lines, line);) {
    // Drops a trailing comment. Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream tokens(line.substr(0, line.find('#')));
    CChessPosition pos;
    pos.ParseFen(CChessPosition::START_FEN);
    for (std::string token; tokens >> token;) {
      // Recorded before the token is played, because a book row belongs to the position its move
      // starts from. For "h2e2 h9g7" that is the start and the position after h2e2. When two lines
      // meet in one position, the first FEN stays.
      reached.emplace(pos.zobristLock, pos.GenerateFen());
      // A token that is not a move, such as a closing weight, ends the line here.
      const int mv = IccsToMove(token);
      if (mv == 0 || !pos.makeMove(mv)) break;
    }
  }
  return reached;
}

class CommittedBook : public ::testing::Test {
 protected:
  const std::string lines_ = ReadAsset("book_lines.txt");
  const std::string asset_ = ReadAsset("book_data.txt");
};

TEST_F(CommittedBook, AssetIsWhatTheToolMakesFromTheList) {
  // Two unreadable files would both be empty, so the list is checked before anything is compared.
  ASSERT_FALSE(lines_.empty());
  const BookMakeResult book = MakeBook(lines_);
  ASSERT_EQ(book.error, "");
  EXPECT_EQ(FormatBook(book.rows), asset_) << "run make_book on assets/book_lines.txt again";
  // The engine reads the asset back as the same rows.
  const auto parsed = CChessBook::Parse(asset_, nullptr);
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), book.rows.size());
  for (std::size_t i = 0; i < parsed->size(); ++i) {
    EXPECT_EQ((*parsed)[i].lock, book.rows[i].lock);
    EXPECT_EQ((*parsed)[i].mv, book.rows[i].mv);
    EXPECT_EQ((*parsed)[i].weight, book.rows[i].weight);
  }
}

TEST_F(CommittedBook, EveryRowIsLegalWhereItsLineReached) {
  const auto reached = ReachedPositions(lines_);
  const auto rows = CChessBook::Parse(asset_, nullptr);
  ASSERT_TRUE(rows.has_value());
  for (const BookRow& row : *rows) {
    const auto it = reached.find(row.lock);
    ASSERT_NE(it, reached.end()) << row.lock;
    CChessPosition pos;
    pos.ParseFen(it->second);
    // legalMove is asked first, because makeMove changes the position.
    EXPECT_TRUE(pos.legalMove(row.mv)) << it->second << " " << MoveToIccs(row.mv);
    EXPECT_TRUE(pos.makeMove(row.mv)) << it->second << " " << MoveToIccs(row.mv);
    EXPECT_GT(row.weight, 0);
  }
}

TEST_F(CommittedBook, StartPositionGetsOnlyTheListedFirstMovesOnBothWings) {
  std::set<int> listed;
  std::istringstream lines(lines_);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream tokens(line.substr(0, line.find('#')));
    std::string first;
    // Blank and comment-only lines yield no token, and the set folds lines that share a first
    // move.
    if (tokens >> first) listed.insert(IccsToMove(first));
  }
  CChessPosition start;
  start.ParseFen(CChessPosition::START_FEN);
  std::set<int> booked;
  const auto rows = CChessBook::Parse(asset_, nullptr);
  ASSERT_TRUE(rows.has_value());
  for (const BookRow& row : *rows) {
    if (row.lock == start.zobristLock) booked.insert(row.mv);
  }
  // Compares both ways: no listed first move is missing from the book, and no other move is booked
  // at the start.
  EXPECT_EQ(booked, listed);
  // Mirroring swaps the files a to i left to right, so h2e2 pairs with b2e2 and c3c4 with g3g4.
  for (int mv : listed) EXPECT_EQ(listed.count(CChessUtil::MIRROR_MOVE(mv)), 1u) << MoveToIccs(mv);
  EXPECT_TRUE(booked.count(IccsToMove("h2e2")) && booked.count(IccsToMove("b2e2")));
  EXPECT_TRUE(booked.count(IccsToMove("c3c4")) && booked.count(IccsToMove("g3g4")));
}

TEST_F(CommittedBook, EngineOpensWithABookMoveOnEitherSide) {
  CChessBook::SetSource(
      CChessBook::FileSource(std::string(XQ_SOURCE_DIR) + "/assets/book_data.txt"));
  // The second position is the first one after h2e2, with black to move, so the book is tried for
  // both sides.
  for (const char* fen : {CChessPosition::START_FEN.data(),
                          "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b"}) {
    CChessPosition pos;
    pos.ParseFen(fen);
    // A fixed seed keeps the choice among several book moves repeatable.
    RandomSource random(17);
    CChessSearch search(
        pos, 10, [] { return 0.0; }, random);
    const int mv = search.searchMain(5, 10000);
    EXPECT_TRUE(pos.legalMove(mv)) << fen;
    // No node was searched, so the move came from the book.
    EXPECT_EQ(search.allNodes, 0) << fen;
  }
  // The source is shared by the whole process and has to be cleared for later tests. The loop uses
  // EXPECT and not ASSERT, so a failed check still gets here.
  CChessBook::SetSource(nullptr);
}

TEST(MakeBook, SumsWeightsOfSharedMovesAndSortsBySignedLock) {
  // A line without a weight counts 1, so h2e2 collects 2 + 3 + 1 = 6 and the reply h9g7 2 + 3 = 5.
  const BookMakeResult book = MakeBook("h2e2 h9g7 2\nh2e2 h9g7 3  # same line\n\nh2e2 b9c7\n");
  ASSERT_EQ(book.error, "");
  CChessPosition start;
  start.ParseFen(CChessPosition::START_FEN);
  std::map<std::pair<int, int>, int> weights;
  for (std::size_t i = 0; i < book.rows.size(); ++i) {
    if (i > 0) {
      // Equal neighbours are allowed: the two replies to h2e2 share one lock.
      EXPECT_LE(book.rows[i - 1].lock, book.rows[i].lock);
    }
    weights[{book.rows[i].lock, book.rows[i].mv}] = book.rows[i].weight;
  }
  EXPECT_EQ(book.rows.size(), 3u);
  EXPECT_EQ((weights[{start.zobristLock, IccsToMove("h2e2")}]), 6);
  // Moves the position on, so the lock used below is the one after h2e2.
  ASSERT_TRUE(start.makeMove(IccsToMove("h2e2")));
  EXPECT_EQ((weights[{start.zobristLock, IccsToMove("h9g7")}]), 5);
  EXPECT_EQ((weights[{start.zobristLock, IccsToMove("b9c7")}]), 1);
}

TEST(MakeBook, RejectsALineAtItsFirstBadMove) {
  struct Case {
    const char* list;
    const char* error;
  };
  // Line numbers count blank and comment lines, and moves count from 1. Only the first bad move is
  // named: after h9h7 the rest of the line is not reported. In "h2e2 h2e2" the second move fails
  // because its starting square is empty by then.
  const Case cases[] = {
      {"h2e2 h9g7\nh2e2 h9h7 h0g2", "line 2: move 2 \"h9h7\" is not legal here"},
      {"# comment\n\nh2e2 e9e7", "line 3: move 2 \"e9e7\" is not legal here"},
      {"h2e2 x9y9", "line 1: move 2 \"x9y9\" is not legal here"},
      {"h2e2 h2e2", "line 1: move 2 \"h2e2\" is not legal here"},
      {"h2e2 h9g7 0", "line 1: the weight must be a positive integer"},
      {"h2e2 -4", "line 1: the weight must be a positive integer"},
      {"7", "line 1: a weight without moves"},
  };
  for (const Case& c : cases) {
    const BookMakeResult book = MakeBook(c.list);
    EXPECT_EQ(book.error, c.error) << c.list;
    // One bad line leaves no rows at all, not even those of the good lines before it.
    EXPECT_TRUE(book.rows.empty()) << c.list;
  }
}

TEST(FormatBook, WritesOneRowPerTextLine) {
  // Each row ends with a comma as well as a line break, and the rows keep the order they are given
  // in.
  EXPECT_EQ(FormatBook({{-5, 2, 1}, {7, 3, 4}}), "-5,2,1,\n7,3,4\n");
  EXPECT_EQ(FormatBook({}), "");
}

}  // namespace

}  // namespace engine
