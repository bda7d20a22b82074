#pragma once
// The client program's own driver-script commands, for scripted runs against a server.

#include <string>

#include "runtime/testing/script.h"

namespace xq {

// "send-request ACTION [JSON]": a request to the game server; its answer is logged as
// "script request ACTION: ok RESULT" or "script request ACTION: failed ERROR".
// "join-desk MODE FIELD": joins a desk of the online mode in the coin field, as the lobby
// does, and opens the table for it; logged as "script request Desk.Join: ...".
rt::test::ScriptCommands ClientScriptCommands();

// A script argument as a whole number; throws std::runtime_error for any other text.
int ScriptWholeNumber(const std::string& text);

}  // namespace xq
