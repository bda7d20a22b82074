// The puzzle maker's speed: proving a packaged level of each mate length exactly (what the
// check's re-proof does), and drawing a whole chapter of the shortest mates.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/position.h"
#include "tools/endgame/mate_prover.h"
#include "tools/endgame/puzzle_files.h"
#include "tools/endgame/puzzle_generator.h"

namespace {

// The first packaged level of each mate length, by length.
std::map<int, std::string> LevelsByLength() {
  std::map<int, std::string> levels;
  for (int chapter = 1; chapter <= endgame::kChapterCount; ++chapter) {
    std::ifstream in(std::string(XQ_ASSETS_DIR) + "/Book/EndGame/" + std::to_string(chapter) +
                     ".json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& puzzle : endgame::ReadChapter(text.str())) {
      levels.emplace(static_cast<int>(puzzle.line.size() + 1) / 2, puzzle.fen);
    }
  }
  return levels;
}

void BM_ProveExactMate(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  const std::string fen = LevelsByLength().at(moves);
  std::int64_t nodes = 0;
  for (auto _ : state) {
    engine::CChessPosition pos;
    pos.ParseFen(fen);
    endgame::MateProver prover;
    benchmark::DoNotOptimize(prover.MateDistance(pos, moves));
    nodes = prover.nodes();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ProveExactMate)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_GenerateFirstChapter(benchmark::State& state) {
  for (auto _ : state) {
    std::set<std::string> taken;
    benchmark::DoNotOptimize(endgame::GenerateChapter(endgame::kCommittedSeed, 1, taken, 1));
  }
}
BENCHMARK(BM_GenerateFirstChapter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
