/*
 * Loads the packaged endgame chapters from JSON files, as level counts and as a flat list of daily
 * puzzles. Both loaders go through one walk over the chapters, so they see the same files in the
 * same order. Unreadable or malformed files end the load with an exception.
 */
#include "server/endgame/endgame_assets.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"

namespace xq::server {
namespace {

JTokenPtr ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("endgame: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return JToken::Parse(text.str());
  } catch (const JsonException& e) {
    // Rethrown with the path, since the parser's own message cannot say which file was bad.
    throw std::runtime_error("endgame: " + file.string() + ": " + e.what());
  }
}

// Calls `visit` with each chapter's level list (null when the file holds no list).
void ForEachChapter(const std::filesystem::path& assetsFolder,
                    const std::function<void(const JArrayPtr&)>& visit) {
  const std::filesystem::path folder = assetsFolder / "Book" / "EndGame";
  const JArrayPtr index = ReadJson(folder / "index.json")->GetArray();
  if (!index) throw std::runtime_error("endgame: the chapter index is not a list");
  // Only the length of the index matters: an index of 3 entries reads 1.json to 3.json, whatever
  // the entries contain.
  for (int chapter = 1; chapter <= index->Count(); ++chapter)
    visit(ReadJson(folder / (std::to_string(chapter) + ".json"))->GetArray());
}

}  // namespace

std::vector<int> LoadChapterLevels(const std::filesystem::path& assetsFolder) {
  std::vector<int> levels;
  // A chapter without a list still adds a 0, because later code finds a chapter by its position.
  ForEachChapter(assetsFolder,
                 [&levels](const JArrayPtr& list) { levels.push_back(list ? list->Count() : 0); });
  return levels;
}

std::vector<std::string> LoadDailyPuzzles(const std::filesystem::path& assetsFolder) {
  std::vector<std::string> puzzles;
  ForEachChapter(assetsFolder, [&puzzles](const JArrayPtr& list) {
    if (!list) return;
    for (const JTokenPtr& level : *list) {
      const std::string fen = level["FEN"]->OptString("");
      // A level without a position is left out, so puzzle numbers need not match level numbers.
      if (fen.empty()) continue;
      const JObjectPtr puzzle = JObject::New();
      puzzle->Add("FEN", fen);
      const JTokenPtr line = level["moveList"];
      if (line->IsArray()) puzzle->Set("moveList", line->Copy());
      puzzles.push_back(puzzle->ToString());
    }
  });
  // The daily pick takes the day modulo the list's size, which needs at least one puzzle.
  if (puzzles.empty()) throw std::runtime_error("endgame: no packaged level for the daily puzzle");
  return puzzles;
}

}  // namespace xq::server
