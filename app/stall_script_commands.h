#pragma once
// Driver-script commands that act in the chess stalls the way their screens do.

#include "runtime/testing/script.h"

namespace xq {

// Each logs "script stall-COMMAND: ok" or "script stall-COMMAND: failed", never a reply (a
// master's replies hold the desk passwords).
// "stall-create TITLE": creates a stall. "stall-enter ID": enters stall ID.
// "stall-buy-desk AMOUNT DAY": the entered stall buys desks. "stall-passwd INDEX TEXT": locks
// the entered stall's desk number INDEX. "stall-sit INDEX [PASSWD]": sits at that desk with
// the typed password and opens the table on it. "stall-log-events": from now on logs "script
// stall event: member enter", "... desk player join" and "... black list" as they are raised.
void AddStallScriptCommands(rt::test::ScriptCommands& commands);

}  // namespace xq
