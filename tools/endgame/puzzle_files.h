#pragma once

#include <string>
#include <vector>

namespace endgame {

// One level as the puzzle files keep it: the start (red to move) and the solving line.
struct Puzzle {
  std::string fen;
  std::vector<int> line;
};

// The move text of the puzzle files: source and destination as file-then-rank digits
// ("40-41"); the rank counts from black's back rank.
std::string MoveText(int mv);
// The move of a move text, or 0 when the text is not two numbers joined by one '-'.
int ParseMoveText(const std::string& text);

std::string IndexJson(const std::vector<std::string>& chapterNames);
std::string ChapterJson(const std::vector<Puzzle>& levels);

// Readers of the files these writers make (one level a line). They throw std::runtime_error
// naming what is wrong.
std::vector<std::string> ReadIndex(const std::string& text);
std::vector<Puzzle> ReadChapter(const std::string& text);

}  // namespace endgame
