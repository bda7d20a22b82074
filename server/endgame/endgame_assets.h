#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace xq::server {

// The level count of each packaged endgame chapter, in chapter order, from the client's
// "Book/EndGame/index.json" and "<n>.json"; throws std::runtime_error naming a bad file.
std::vector<int> LoadChapterLevels(const std::filesystem::path& assetsFolder);

// Every packaged level in chapter order, each as the JSON text of {"FEN", "moveList"} (the
// line left out when the level has none): the daily puzzles the server picks from. Throws
// std::runtime_error naming a bad file, or when there is no level at all.
std::vector<std::string> LoadDailyPuzzles(const std::filesystem::path& assetsFolder);

}  // namespace xq::server
