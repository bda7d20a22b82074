#pragma once
// The packaged endgame chapters: the chapter list with each chapter's picture and state, a
// loaded chapter's levels, and the player's progress in each (kept in the player's data and
// uploaded after every change).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Sprite;
}

namespace xq {

class EndGameLevel;

// The level of a chapter to be solved next: 0 locked, MaxIndex + 1 every level solved.
namespace EndGameProgress {
// A missing (or null) entry reads 1 for chapter 1 and 0 for the others; an entry that is not
// a number throws.
int Read(int chapter);
// Stores the entry and sends the whole progress while logged in.
void Write(int chapter, int level);
}  // namespace EndGameProgress

class EndGameChapterInfo {
 public:
  enum State { Locked = 0, Open = 1, Passed = 2 };
  // Above this many solved levels a chapter counts as passed.
  static constexpr int kPassedAbove = 90;

  EndGameChapterInfo(int index, std::string name);

  // One entry per element of "Book/EndGame/index"; a missing asset or an index that is not a
  // JSON array throws, and so does an element without a string "name" in zh.
  static std::vector<EndGameChapterInfo> Load();

  int Index = 0;
  std::string Name;
  std::shared_ptr<rt::Sprite> Img;

  int CurrentIndex() const { return EndGameProgress::Read(Index); }
  int GetState() const;
  // Asks the server to open the chapter; on success its progress becomes 1, the wallet takes
  // the reply's total and `onDone` runs. An open chapter sends nothing.
  void UnLock(std::function<void()> onDone) const;
};

class EndGameChapter {
 public:
  explicit EndGameChapter(int index) : Index(index) {}

  // The levels of "Book/EndGame/<index>"; JSON that is not an array gives none. A missing
  // asset, text that is not JSON or a malformed level throws.
  static std::shared_ptr<EndGameChapter> Load(int index);

  int Index = 0;
  std::vector<std::shared_ptr<EndGameLevel>> levels;

  int MaxIndex() const { return static_cast<int>(levels.size()); }
  int CurrentIndex() const { return EndGameProgress::Read(Index); }
  void SetCurrentIndex(int level) const { EndGameProgress::Write(Index, level); }
  // None outside 1..MaxIndex.
  std::shared_ptr<EndGameLevel> GetLevel(int index) const;
};

}  // namespace xq
