/*
 * Adds the commands that drive the stall module from a script. Each command looks up the module or
 * stall afresh when it runs, and a missing module, stall or desk throws std::runtime_error at
 * once. Results of stall operations come later through a callback that logs them. Buying desks,
 * locking one and sitting at one need NowStall to be set, so a script has to be in a stall first.
 */
#include "app/stall_script_commands.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/script_commands.h"
#include "runtime/core/log.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_info.h"
#include "stall/stall_module.h"
#include "table/board/game_board.h"
#include "table/game/game_types.h"

namespace xq {
namespace {

StallModule& Stalls() {
  StallModule* stalls = StallModule::Current();
  if (!stalls) throw std::runtime_error("no stall module");
  return *stalls;
}

StallInfo& EnteredStall() {
  if (!Stalls().NowStall) throw std::runtime_error("not in a stall");
  return *Stalls().NowStall;
}

// Compares text, not numbers: "7" finds the desk with Index 7, while "07" or "x" matches none and
// is reported as a desk the stall lacks.
StallDeskPtr DeskNumbered(const std::string& index) {
  for (const StallDeskPtr& desk : EnteredStall().Desks)
    if (std::to_string(desk->Index) == index) return desk;
  throw std::runtime_error("the stall has no desk " + index);
}

// Makes the callback for a stall operation. It owns copies of the name and the follow-up, so it
// can outlive the command that made it; the follow-up is skipped on failure.
StallDone Logged(const std::string& command, std::function<void()> onSuccess = nullptr) {
  return [command, onSuccess = std::move(onSuccess)](bool ok) {
    if (ok && onSuccess) onSuccess();
    rt::Log::Info("script " + command + (ok ? ": ok" : ": failed"));
  };
}

}  // namespace

void AddStallScriptCommands(rt::test::ScriptCommands& commands) {
  commands["stall-log-events"] = {
      0, 0, [](const std::vector<std::string>&) {
        struct Named {
          const ClientEvent& event;
          const char* name;
        };
        for (const Named& e : {
                 Named{StallModule::EventOnMemberEnter, "member enter"},
                 Named{StallModule::EventStallDeskPlayerJoin, "desk player join"},
                 Named{StallModule::EventOnBlackList, "black list"},
             }) {
          const std::string line = std::string("script stall event: ") + e.name;
          // The line is captured by copy because e and its list are gone once the loop ends, while
          // the listener stays registered.
          e.event.Register([line](const ClientEvent&, const EventArgs&) { rt::Log::Info(line); });
        }
      }};
  commands["stall-create"] = {1, 1, [](const std::vector<std::string>& args) {
                                Stalls().CreateStall(args[0], Logged("stall-create"));
                              }};
  commands["stall-enter"] = {1, 1, [](const std::vector<std::string>& args) {
                               Stalls().EnterStall(ScriptWholeNumber(args[0]),
                                                   Logged("stall-enter"));
                             }};
  commands["stall-buy-desk"] = {2, 2, [](const std::vector<std::string>& args) {
                                  // The stall is resolved before the numbers are read, so outside
                                  // a stall the error is "not in a stall" even when the arguments
                                  // are bad too.
                                  EnteredStall().BuyDesk(ScriptWholeNumber(args[0]),
                                                         ScriptWholeNumber(args[1]),
                                                         Logged("stall-buy-desk"));
                                }};
  commands["stall-passwd"] = {2, 2, [](const std::vector<std::string>& args) {
                                // The log gets the command's name alone: "stall-passwd 3 abc"
                                // leaves "script stall-passwd: ok", without the password.
                                DeskNumbered(args[0])->ChangePasswd(args[1],
                                                                    Logged("stall-passwd"));
                              }};
  commands["stall-sit"] = {
      1, 2, [](const std::vector<std::string>& args) {
        const StallDeskPtr desk = DeskNumbered(args[0]);
        // Keeps "no password typed" apart from an empty one: "stall-sit 4" passes nullopt,
        // "stall-sit 4 77" passes "77".
        const std::optional<std::string> passwd =
            args.size() > 1 ? std::optional<std::string>(args[1]) : std::nullopt;
        // The callback holds the desk so that it is still there when the answer comes. DeskInfo is
        // read at that point, not before joining; if it is null, no table opens but the command
        // still logs ok.
        desk->JoinDesk(passwd, Logged("stall-sit", [desk] {
                         if (desk->DeskInfo)
                           GameBoard::Show(GameInfo::StallGame(desk), desk->DeskInfo);
                       }));
      }};
}

}  // namespace xq
