#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/book.h"

// Turns our list of opening lines into the rows of the "book_data" asset.
//
// One line per opening: moves in coordinate text ("h2e2 h9g7"), played from the start
// position, then optionally a weight (a positive integer, 1 when left out). '#' starts a
// comment. Every move of a line adds (lock before the move, move, weight) to the book; rows of
// the same position and move are summed, and rows are sorted by signed lock, then move.
struct BookMakeResult {
  std::vector<engine::BookRow> rows;
  // Empty on success; else "line N: ..." naming the first bad line and its first bad move.
  std::string error;
};

BookMakeResult MakeBook(std::string_view lineList);

// The asset's text: lock,move,weight triples, one row to a text line.
std::string FormatBook(const std::vector<engine::BookRow>& rows);
