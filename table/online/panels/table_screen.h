#pragma once
// What the panels of the table screen need of the open table, which lives in the library above
// them: the table registers itself while it is shown.

#include <memory>
#include <string>

namespace xq {

class DeskInfo;
class PlayerInfoItem;

class TableScreen {
 public:
  // The shown table, or null.
  static TableScreen* Current() { return current_; }
  static void Register(TableScreen* table) { current_ = table; }
  // Only the registered table unregisters, so a table closed after a new one opened leaves it.
  static void Unregister(TableScreen* table) {
    if (current_ == table) current_ = nullptr;
  }

  // The local player's seat at the bottom and the opposite seat; null when the screen has none.
  virtual PlayerInfoItem* BottomSeat() const = 0;
  virtual PlayerInfoItem* TopSeat() const = 0;

  // A desk seat's marks as the table keeps them; the seat panels draw them after each change.
  struct SeatMarks {
    int playerId = 0;  // 0: nobody sits there
    bool ready = false;
    bool countdown = false;  // the get-ready countdown runs
  };
  virtual SeatMarks Marks(bool bottom) const = 0;
  virtual void SetMarks(bool bottom, bool ready, bool countdown) = 0;
  // Sets the table up again with its game on another desk.
  virtual void ShowDesk(std::shared_ptr<DeskInfo> desk) = 0;
  // The name of the desk's online mode ("Normal5").
  virtual std::string ModeName() const = 0;

 protected:
  ~TableScreen() = default;

 private:
  static inline TableScreen* current_ = nullptr;
};

}  // namespace xq
