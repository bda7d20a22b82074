#pragma once
// One endgame puzzle: a record whose line the table follows while the player keeps to it, the
// text form of its moves, and the step that records a solved level in the chapter's progress.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "table/game/game_types.h"

namespace xq {

class EndGameChapter;

class EndGameLevel : public CChessRecord {
 public:
  // How far the engine looks for a level's missing line before it gives up ([0]).
  static inline int SolveMaxPlies = 120;
  static inline int64_t SolveMaxMillis = 60000;
  static constexpr int kSolveDepth = 5;
  static constexpr int kSolveMoveMillis = 10000;
  static constexpr int kSolveHashLevel = 16;

  EndGameLevel(const std::shared_ptr<EndGameChapter>& chapter, int index,
               std::optional<std::string> name, std::string fen,
               std::optional<std::vector<int>> moveList);

  // One move per element {"v": "xy-xy"}; none without an array. A text without exactly one
  // '-' throws std::runtime_error "Move list format error: " and the value as JSON; a part
  // that is not a decimal number throws too.
  static std::optional<std::vector<int>> DecodeMoveList(const JArrayPtr& moveList);

  // The chapter that loaded the level; none once that chapter is gone.
  std::shared_ptr<EndGameChapter> Chapter() const { return chapter_.lock(); }
  int ChapterIndex() const { return chapterIndex_; }
  int Index() const { return index_; }
  const std::optional<std::string>& Name() const { return name_; }
  int FullLevelNum() const { return chapterIndex_ * 10000 + index_; }

  // zh with a name: "12 name"; otherwise "END_GAME_LEVEL_SUPER" and the number.
  std::string DisplayName() const;
  // None after the chapter's last level.
  std::shared_ptr<EndGameLevel> NextLevel() const;

  // The line's move after the moves made on the table while they follow it; a level without
  // a line gets one from the engine first. A line move off the board is never given.
  std::optional<int> NextMove() override;
  // Records the level as solved when it is the chapter's current one: the chapter moves on
  // (after its last level the next chapter is unlocked). False, and nothing changes, else.
  bool Win();

 private:
  void ComputeLine();

  std::weak_ptr<EndGameChapter> chapter_;
  int chapterIndex_ = 0;
  int index_ = 0;
  std::optional<std::string> name_;
};

}  // namespace xq
