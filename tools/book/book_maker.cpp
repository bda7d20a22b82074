/*
 * Turns opening lines into summed book rows and writes those rows as text. MakeBook feeds each
 * text line to AddLine, which plays it from the start position and adds its weight to a map shared
 * by the whole list. The map is keyed by lock and move, so it both merges repeated moves and puts
 * the rows in order. The first bad line ends the work with an error and no rows.
 */
#include "tools/book/book_maker.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <sstream>
#include <utility>

#include "engine/iccs.h"
#include "engine/position.h"

namespace {

// The whole token must be a number that fits an int, so "h2e2" and "3000000000" are both taken as
// moves. On such a failure weight keeps its default of 1.
bool IsWeight(std::string_view token, int& weight) {
  const char* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, weight);
  return ec == std::errc() && ptr == end;
}

// Plays one line; adds its rows to book, or returns what is wrong with it.
std::string AddLine(std::string_view line, std::map<std::pair<int, int>, long long>& book) {
  std::istringstream in{std::string(line.substr(0, line.find('#')))};
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  if (tokens.empty()) return {};
  int weight = 1;
  if (IsWeight(tokens.back(), weight)) {
    tokens.pop_back();
    if (weight < 1) return "the weight must be a positive integer";
  }
  if (tokens.empty()) return "a weight without moves";

  engine::CChessPosition pos;
  pos.ParseFen(engine::CChessPosition::START_FEN);
  std::vector<std::pair<int, int>> plies;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const int mv = engine::IccsToMove(tokens[i]);
    // The lock must be read before makeMove changes the position, since a row belongs to the
    // position in which the move is chosen.
    const int lock = pos.zobristLock;
    if (!pos.legalMove(mv) || !pos.makeMove(mv)) {
      return "move " + std::to_string(i + 1) + " \"" + tokens[i] + "\" is not legal here";
    }
    plies.emplace_back(lock, mv);
  }
  // Added only after the last move has passed, so a line that fails halfway leaves nothing in the
  // book.
  for (const auto& ply : plies) book[ply] += weight;
  return {};
}

}  // namespace

BookMakeResult MakeBook(std::string_view lineList) {
  BookMakeResult result;
  std::map<std::pair<int, int>, long long> book;
  std::istringstream in{std::string(lineList)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so the number matches the one in a text editor.
    ++number;
    const std::string error = AddLine(line, book);
    if (!error.empty()) {
      result.error = "line " + std::to_string(number) + ": " + error;
      return result;
    }
  }
  for (const auto& [key, weight] : book) {
    // Sums are kept in 64 bits and checked here: two lines of weight 2000000000 with the same
    // first move give 4000000000, above the limit of 2147483647.
    if (weight > INT32_MAX) {
      result.error = "the weight of a book move exceeds a 32-bit integer";
      result.rows.clear();
      return result;
    }
    result.rows.push_back({key.first, key.second, static_cast<int>(weight)});
  }
  return result;
}

std::string FormatBook(const std::vector<engine::BookRow>& rows) {
  std::string text;
  for (const engine::BookRow& row : rows) {
    if (!text.empty()) text += ",\n";
    text +=
        std::to_string(row.lock) + "," + std::to_string(row.mv) + "," + std::to_string(row.weight);
  }
  if (!text.empty()) text += '\n';
  return text;
}
