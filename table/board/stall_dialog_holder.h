#pragma once
// A dialog over a stall desk's table that holds back the stall dialogs the table would open
// while it is shown, and opens them itself when it closes, so they do not open under it.

namespace xq {

class StallDialogHolder {
 public:
  // The open holder, or none.
  static inline StallDialogHolder* Open = nullptr;

  // The desk's new owner sets the stake once the holder closes.
  virtual void OpenStakeOnClose() = 0;
  // The desk's rules changed: they show once the holder closes.
  virtual void OpenTipsOnClose() = 0;

 protected:
  ~StallDialogHolder() = default;
};

}  // namespace xq
