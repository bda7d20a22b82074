#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/endgame/puzzle_files.h"

namespace endgame {

constexpr int kChapterCount = 7;
constexpr int kLevelsPerChapter = 90;
// The seed of the packaged puzzles; generating with it writes the same files again.
constexpr std::uint64_t kCommittedSeed = 20261227;

// The mate length of a level: rising with the chapter and, inside one, with the level (from 1).
int MateLengthOf(int chapter, int level);

// The levels of one chapter, drawn from the seed's stream for that chapter, each an exact forced
// mate of its length with its line. Positions in `taken` (and each other) are never used twice;
// the chapter's FENs are added to it. The same seed, chapter and `taken` give the same levels,
// whatever the number of threads. `progress` hears each level found and the candidates it took.
using LevelProgress = std::function<void(int level, int moves, std::uint64_t candidates)>;
std::vector<Puzzle> GenerateChapter(std::uint64_t seed, int chapter, std::set<std::string>& taken,
                                    int threads, const LevelProgress& progress = {});

}  // namespace endgame
