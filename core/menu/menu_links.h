#pragma once
// What the boot and the start screen reach above the client core: the main menu and the
// import of an older version's data. The composition root installs
// them, and the layers that own them fill them in; a link not installed does nothing or
// answers no.

#include <functional>
#include <string>

namespace xq {

struct MenuLinks {
  std::function<void()> showMainBoard;
  std::function<bool()> inMainBoard;
  // The older version's saved data: imported at the end of start-up, and an account of it
  // that waits to be merged.
  std::function<void()> upgradeOldVersion;
  std::function<bool()> needMergeAccount;
  // The age notice of the account pass.
  std::function<void()> showAgeReminder;
  // The banner advert, which the screens over the start screen may have shown, goes.
  std::function<void()> hideBanner;

  static MenuLinks& Installed();
};

}  // namespace xq
