#pragma once
// What the panels of the table screen need of the open table, which lives in the library above
// them: the table registers itself while it is shown.

namespace xq {

class PlayerInfoItem;

class OpenTable {
 public:
  // The shown table, or null.
  static OpenTable* Current() { return current_; }
  static void Register(OpenTable* table) { current_ = table; }
  // Only the registered table unregisters, so a table closed after a new one opened leaves it.
  static void Unregister(OpenTable* table) {
    if (current_ == table) current_ = nullptr;
  }

  // The local player's seat at the bottom and the opposite seat; null when the screen has none.
  virtual PlayerInfoItem* BottomSeat() const = 0;
  virtual PlayerInfoItem* TopSeat() const = 0;

 protected:
  ~OpenTable() = default;

 private:
  static inline OpenTable* current_ = nullptr;
};

}  // namespace xq
