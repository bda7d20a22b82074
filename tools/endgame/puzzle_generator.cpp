#include "tools/endgame/puzzle_generator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <thread>

#include "engine/chess_def.h"
#include "engine/position.h"
#include "engine/random_source.h"
#include "engine/search.h"
#include "tools/endgame/mate_prover.h"
#include "tools/endgame/position_drawer.h"

namespace endgame {

namespace {

constexpr int kScreenHashLevel = 16;
constexpr int kShallowPlies = 5;
constexpr int kClearlyAhead = 300;

// A fixed mixing of the seed with a candidate's place, so each candidate has its own stream.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
  for (std::uint64_t v : {a, b, c}) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

// The engine's own search finds candidate mates quickly; the exhaustive prover then decides.
// The search reads a clock that never moves (depth alone bounds it) and its own seeded noise, so
// the screen gives the same answer on every run.
bool ScreenedAsMateIn(const std::string& fen, int moves, std::uint64_t seed) {
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  engine::RandomSource random(seed);
  const int plies = 2 * moves - 1;
  // Long mates are rare among drawn positions: a shallow look first drops those where red is
  // not clearly ahead, or mates sooner, before the full-depth one.
  if (plies > kShallowPlies) {
    engine::CChessSearch shallow(
        pos, kScreenHashLevel, [] { return 0.0; }, random);
    shallow.searchMain(kShallowPlies, 1);
    if (shallow.vlResult < kClearlyAhead || shallow.vlResult >= engine::CChessDef::WIN_VALUE) {
      return false;
    }
  }
  engine::CChessSearch search(
      pos, kScreenHashLevel, [] { return 0.0; }, random);
  search.searchMain(plies, 1);
  return search.vlResult == engine::CChessDef::MATE_VALUE - plies;
}

std::optional<Puzzle> TryCandidate(std::uint64_t seed, int moves) {
  const std::string fen = DrawPosition(seed, moves);
  if (fen.empty() || !ScreenedAsMateIn(fen, moves, seed)) return std::nullopt;
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  MateProver prover;
  if (prover.MateDistance(pos, moves) != moves) return std::nullopt;
  Puzzle puzzle{fen, prover.Line(pos, moves)};
  if (static_cast<int>(puzzle.line.size()) != 2 * moves - 1) return std::nullopt;
  return puzzle;
}

}  // namespace

int MateLengthOf(int chapter, int level) {
  constexpr std::array<int, kChapterCount> kShortest{1, 2, 2, 3, 3, 4, 4};
  // The level from which a chapter's longer mates start.
  constexpr std::array<int, kChapterCount> kLongerFrom{46, 46, 46, 46, 46, 91, 61};
  const int i = std::clamp(chapter, 1, kChapterCount) - 1;
  return kShortest[i] + (level >= kLongerFrom[i] ? 1 : 0);
}

std::vector<Puzzle> GenerateChapter(std::uint64_t seed, int chapter, std::set<std::string>& taken,
                                    int threads, const LevelProgress& progress) {
  threads = std::max(1, threads);
  std::vector<Puzzle> levels;
  for (int level = 1; level <= kLevelsPerChapter; ++level) {
    const int moves = MateLengthOf(chapter, level);
    std::optional<Puzzle> found;
    std::uint64_t tried = 0;
    // Candidates are tried in batches, one per thread, and the first of a batch that passes (in
    // candidate order) is kept: the result does not depend on the number of threads.
    for (std::uint64_t first = 0; !found; first += static_cast<std::uint64_t>(threads)) {
      std::vector<std::optional<Puzzle>> results(static_cast<std::size_t>(threads));
      std::vector<std::thread> workers;
      for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
          results[static_cast<std::size_t>(t)] = TryCandidate(
              Mix(seed, static_cast<std::uint64_t>(chapter), static_cast<std::uint64_t>(level),
                  first + static_cast<std::uint64_t>(t)),
              moves);
        });
      }
      for (auto& worker : workers) worker.join();
      tried += static_cast<std::uint64_t>(threads);
      for (auto& result : results) {
        if (result && taken.insert(result->fen).second) {
          found = std::move(result);
          break;
        }
      }
    }
    if (progress) progress(level, moves, tried);
    levels.push_back(std::move(*found));
  }
  return levels;
}

}  // namespace endgame
