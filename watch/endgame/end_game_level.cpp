/*
 * Holds one endgame puzzle, turns move texts into engine moves, supplies the next move of the line
 * and records a solution. A level built without a line gets one from a search at the first
 * NextMove, and the outcome stays in MoveList so that later calls skip the search. Win compares
 * the level with the chapter's stored progress and moves that on. The chapter is held weakly, so
 * the methods that need it first check that it still exists.
 */
#include "watch/endgame/end_game_level.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/chess_util.h"
#include "engine/clock.h"
#include "engine/position.h"
#include "engine/search.h"
#include "framework/json/jarray.h"
#include "framework/json/json_writer.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/log.h"
#include "table/game/cchess.h"
#include "watch/endgame/end_game_chapter.h"

namespace xq {

namespace {

constexpr int kSquareBase = 0x33;

// A decimal part of a move text; its tens digit is the file, its units digit the row.
int SquareOf(std::string_view part, const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || error != std::errc() || end != part.data() + part.size())
    throw std::invalid_argument("Move list number format error: " + text);
  // For "76" this is 7 + 96 + 51 = 154. Only the form of the number is checked; NextMove holds
  // back moves off the board.
  return value / 10 + 16 * (value % 10) + kSquareBase;
}

std::string AsJsonText(const std::string& text) {
  JsonWriter writer;
  writer.SetValidate(false);  // a lone string is not a document
  writer.Write(std::string_view(text));
  return writer.TakeText();
}

bool OnBoard(int mv) {
  return mv > 0 && mv < 65536 && engine::CChessUtil::IN_BOARD(engine::CChessUtil::SRC(mv)) &&
         engine::CChessUtil::IN_BOARD(engine::CChessUtil::DST(mv));
}

}  // namespace

// The chapter owns its levels, so a shared pointer back to it would keep both alive for ever. Its
// number is copied, so that progress and FullLevelNum work without it.
EndGameLevel::EndGameLevel(const std::shared_ptr<EndGameChapter>& chapter, int index,
                           std::optional<std::string> name, std::string fen,
                           std::optional<std::vector<int>> moveList)
    : CChessRecord(std::move(fen), std::move(moveList), GameResult::Mate, 0),
      chapter_(chapter),
      chapterIndex_(chapter ? chapter->Index : 0),
      index_(index),
      name_(std::move(name)) {}

std::optional<std::vector<int>> EndGameLevel::DecodeMoveList(const JArrayPtr& moveList) {
  // None and an empty array differ: none makes NextMove compute a line, an empty array counts as a
  // line already given.
  if (!moveList) return std::nullopt;
  std::vector<int> moves;
  moves.reserve(static_cast<size_t>(moveList->Count()));
  for (const JTokenPtr& element : moveList) {
    const JTokenPtr value = element["v"];
    const std::string& text = value->AsString();
    const size_t dash = text.find('-');
    if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos)
      throw std::runtime_error("Move list format error: " + AsJsonText(text));
    const std::string_view view = text;
    const int src = SquareOf(view.substr(0, dash), text);
    const int dst = SquareOf(view.substr(dash + 1), text);
    // The source square fills the low byte and the target the high byte: "76-75" gives 154 + 256 *
    // 138 = 35482.
    moves.push_back(src + 256 * dst);
  }
  return moves;
}

std::string EndGameLevel::DisplayName() const {
  if (name_ && !name_->empty() && Localization::Language() == LanguageEnum::zh)
    return std::to_string(index_) + " " + *name_;
  return LocalizedUtil::t("END_GAME_LEVEL_SUPER") + std::to_string(index_);
}

std::shared_ptr<EndGameLevel> EndGameLevel::NextLevel() const {
  const std::shared_ptr<EndGameChapter> chapter = Chapter();
  if (!chapter || index_ >= chapter->MaxIndex()) return nullptr;
  return chapter->GetLevel(index_ + 1);
}

std::optional<int> EndGameLevel::NextMove() {
  // The search runs inside this call, so the first move of a level without a line can take about
  // as long as SolveMaxMillis.
  if (!MoveList) ComputeLine();
  const std::optional<int> mv = CChessRecord::NextMove();
  if (mv && !OnBoard(*mv)) return std::nullopt;
  return mv;
}

void EndGameLevel::ComputeLine() {
  engine::CChessPosition pos;
  pos.ParseFen(FEN);
  const engine::MillisClock clock = engine::SteadyMillisClock();
  engine::CChessSearch search(pos, kSolveHashLevel, clock);
  const double start = clock();
  std::vector<int> line;
  // A position the engine never brings to mate would search for ever without these bounds.
  while (!pos.isMate() && static_cast<int>(line.size()) < SolveMaxPlies) {
    const double left = static_cast<double>(SolveMaxMillis) - (clock() - start);
    if (left <= 0) break;
    // With 55 of 60 seconds used, the budget is the 5000 ms left, not 10000. A rest below one
    // millisecond truncates to 0 and is raised to 1.
    const int budget = left < kSolveMoveMillis ? static_cast<int>(left) : kSolveMoveMillis;
    const int mv = search.searchMain(kSolveDepth, budget > 0 ? budget : 1);
    if (mv == 0 || !pos.makeMove(mv)) break;
    line.push_back(mv);
  }
  // Only a line that ends with black mated solves the level.
  const bool blackMated = pos.sdPlayer == 1 && pos.isMate();
  if (!blackMated) {
    rt::Log::Warning("endgame level " + std::to_string(FullLevelNum()) + ": no winning line found");
    // The single move 0 marks the failure: MoveList is now set, so no new search starts, and
    // OnBoard refuses the 0, so NextMove gives none.
    line = {0};
  }
  MoveList = std::move(line);
}

bool EndGameLevel::Win() {
  const int current = EndGameProgress::Read(chapterIndex_);
  if (current != index_) return false;
  const std::shared_ptr<EndGameChapter> chapter = Chapter();
  const int levels = chapter ? chapter->MaxIndex() : 0;
  EndGameProgress::Write(chapterIndex_, current + 1);
  // In a chapter of 40 levels, solving level 40 stores 41, which matches none of them, and unlocks
  // the next chapter.
  if (current == levels) EndGameChapterInfo(chapterIndex_ + 1, "").UnLock(nullptr);
  return true;
}

}  // namespace xq
