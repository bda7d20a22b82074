/*
 * Turns puzzles into JSON text and back, with moves as digit pairs in the text and as packed
 * integers in memory. The writers build the text by hand, one level a line, and the readers match
 * that very layout with regular expressions, so they are no general JSON parsers. A change to the
 * spacing, key order or line breaks of a writer needs the same change in its reader.
 */
#include "tools/endgame/puzzle_files.h"

#include <charconv>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace endgame {

namespace {

// The square of file 0, rank 0: the low four bits hold the file plus 3, the bits above them the
// rank plus 3.
constexpr int kBoardOrigin = 0x33;

std::string SquareText(int sq) {
  const int x = (sq & 15) - 3;
  const int y = (sq >> 4) - 3;
  return std::to_string(x) + std::to_string(y);
}

// The whole text has to be digits of one number: "4a" and "" fail. "09" gives 9, which still
// splits into file 0 and rank 9.
bool ParseNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string MoveText(int mv) {
  // The low byte is the source, the bits above it the destination.
  return SquareText(mv & 255) + "-" + SquareText(mv >> 8);
}

int ParseMoveText(const std::string& text) {
  const auto dash = text.find('-');
  // 0 can stand for failure because squares on the board start at 0x33, so no real move is 0.
  if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos) return 0;
  int source = 0;
  int destination = 0;
  if (!ParseNumber(text.substr(0, dash), source) ||
      !ParseNumber(text.substr(dash + 1), destination))
    return 0;
  // For "40-41", 40 gives 4 + 0 + 0x33 = 0x37 and 41 gives 4 + 16 + 0x33 = 0x47, so the move is
  // 0x4737.
  auto square = [](int n) { return n / 10 + 16 * (n % 10) + kBoardOrigin; };
  return square(source) + 256 * square(destination);
}

std::string IndexJson(const std::vector<std::string>& chapterNames) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < chapterNames.size(); ++i) {
    out += "  {\"name\": \"" + chapterNames[i] + "\"}";
    out += i + 1 < chapterNames.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}

std::string ChapterJson(const std::vector<Puzzle>& levels) {
  std::string out = "[\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    out += "  {\"FEN\": \"" + levels[i].fen + "\", \"moveList\": [";
    for (std::size_t j = 0; j < levels[i].line.size(); ++j) {
      if (j > 0) out += ", ";
      out += "{\"v\": \"" + MoveText(levels[i].line[j]) + "\"}";
    }
    out += "]}";
    out += i + 1 < levels.size() ? ",\n" : "\n";
  }
  return out + "]\n";
}

// Text that does not match is passed over, so a foreign file gives few names or none;
// CheckPuzzleFolder notices by the count.
std::vector<std::string> ReadIndex(const std::string& text) {
  static const std::regex kName(R"re(\{"name": "([^"]+)"\})re");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kName);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

std::vector<Puzzle> ReadChapter(const std::string& text) {
  static const std::regex kLevel(R"re(^\s*\{"FEN": "([^"]+)", "moveList": \[(.*)\]\},?\s*$)re");
  static const std::regex kMove(R"re(\{"v": "([^"]*)"\})re");
  std::vector<Puzzle> levels;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line == "[" || line == "]" || line.empty()) continue;
    std::smatch level;
    // The entire line must match, with the comma optional for the last level. The number in the
    // error is one more than the levels read so far.
    if (!std::regex_match(line, level, kLevel)) {
      throw std::runtime_error("level " + std::to_string(levels.size() + 1) + ": not a level line");
    }
    Puzzle puzzle{level[1], {}};
    // A named copy, because the iterators below point into it and need it alive through the loop.
    const std::string moves = level[2];
    for (auto it = std::sregex_iterator(moves.begin(), moves.end(), kMove);
         it != std::sregex_iterator(); ++it) {
      const int mv = ParseMoveText((*it)[1]);
      if (mv == 0) {
        throw std::runtime_error("level " + std::to_string(levels.size() + 1) + ": bad move \"" +
                                 std::string((*it)[1]) + "\"");
      }
      puzzle.line.push_back(mv);
    }
    levels.push_back(std::move(puzzle));
  }
  return levels;
}

}  // namespace endgame
