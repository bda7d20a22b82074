/*
 * Validates a puzzle folder by replaying its lines on the engine's board and collects the faults
 * as text instead of stopping at the first. An unreadable index ends the check at once, while an
 * unreadable chapter is noted and the next one is tried. LevelProblem judges a level by itself;
 * the search for repeated positions spans all chapters, so it is done in CheckPuzzleFolder.
 */
#include "tools/endgame/puzzle_check.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/position.h"
#include "tools/endgame/mate_prover.h"
#include "tools/endgame/puzzle_files.h"
#include "tools/endgame/puzzle_generator.h"

namespace endgame {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first thing wrong with one level, or "".
std::string LevelProblem(const Puzzle& puzzle, bool prove) {
  engine::CChessPosition pos;
  pos.ParseFen(puzzle.fen);
  if (pos.sdPlayer != 0) return "red is not to move";
  // Red makes the first and the last move, so the count is odd. This also turns away an empty
  // line.
  if (puzzle.line.size() % 2 == 0) return "the line has an even length";
  for (std::size_t i = 0; i < puzzle.line.size(); ++i) {
    const int mv = puzzle.line[i];
    // Asked before each move, so a line that goes on after a mate is reported as such and not as
    // an illegal move.
    if (pos.isMate()) return "move " + std::to_string(i + 1) + " comes after the mate";
    // The move comes from a file and not from GenerateMoves, so legalMove is asked first; makeMove
    // can still refuse it.
    if (!pos.legalMove(mv) || !pos.makeMove(mv)) {
      return "move " + std::to_string(i + 1) + " (" + MoveText(mv) + ") is not legal";
    }
  }
  if (pos.sdPlayer != 1 || !pos.isMate()) return "black is not mated at the end of the line";
  if (prove) {
    // The replay left the board at the mate, and the proof has to start from the first position. A
    // line of 5 moves holds 3 of red's: (5 + 1) / 2.
    for (std::size_t i = 0; i < puzzle.line.size(); ++i) pos.UndoMakeMove();
    const int moves = static_cast<int>(puzzle.line.size() + 1) / 2;
    MateProver prover;
    // A shorter mate gives a smaller number and no mate gives 0, so both fail the comparison.
    if (prover.MateDistance(pos, moves) != moves) {
      return "not an exact mate in " + std::to_string(moves);
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> CheckPuzzleFolder(const std::string& folder, int provePerChapter) {
  std::vector<std::string> problems;
  std::vector<std::string> names;
  try {
    names = ReadIndex(ReadFile(folder + "/index.json"));
  } catch (const std::exception& e) {
    return {std::string("index: ") + e.what()};
  }
  if (names.size() != static_cast<std::size_t>(kChapterCount)) {
    problems.push_back("index: " + std::to_string(names.size()) + " chapter names, expected " +
                       std::to_string(kChapterCount));
  }
  std::set<std::string> seen;
  for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
    const std::string where = "chapter " + std::to_string(chapter);
    std::vector<Puzzle> levels;
    try {
      levels = ReadChapter(ReadFile(folder + "/" + std::to_string(chapter) + ".json"));
    } catch (const std::exception& e) {
      problems.push_back(where + ": " + e.what());
      continue;
    }
    if (levels.size() != static_cast<std::size_t>(kLevelsPerChapter)) {
      problems.push_back(where + ": " + std::to_string(levels.size()) + " levels, expected " +
                         std::to_string(kLevelsPerChapter));
    }
    // For example, 100 levels with 3 to prove give a stride of 33 and indexes 0, 33 and 66; index
    // 99 also divides evenly, but 99 / 33 is 3 and the last test below stops it. Asking for more
    // than there are gives stride 1. Stride 0 means no proofs, and testing it first avoids a
    // division by zero.
    const int stride = provePerChapter > 0 ? std::max(1, kLevelsPerChapter / provePerChapter) : 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const int level = static_cast<int>(i) + 1;
      const bool prove = stride > 0 && i % static_cast<std::size_t>(stride) == 0 &&
                         static_cast<int>(i) / stride < provePerChapter;
      std::string problem = LevelProblem(levels[i], prove);
      // The position is recorded only when the level has no other problem, so a faulty level does
      // not make a later one count as a repeat.
      if (problem.empty() && !seen.insert(levels[i].fen).second)
        problem = "the position is used twice";
      if (!problem.empty())
        problems.push_back(where + " level " + std::to_string(level) + ": " + problem);
    }
  }
  return problems;
}

}  // namespace endgame
