/*
 * Builds the table of driver commands that talk to the game server through the client's network
 * module. Bad arguments or a missing client throw std::runtime_error before a request goes out,
 * whereas a failed reply is just logged by the answer callback. The stall commands join the same
 * table, so the caller gets a single map.
 */
#include "app/script_commands.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/stall_script_commands.h"
#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/json/jobject.h"
#include "runtime/core/log.h"
#include "table/board/game_board.h"
#include "table/game/game_types.h"

namespace xq {
namespace {

// Looked up when a command runs, not when the table is built, since the table is made before the
// client boots.
NetworkModule& Network() {
  Client* client = Client::Ins();
  if (!client || !client->Network) throw std::runtime_error("no client to send with");
  return *client->Network;
}

JObjectPtr ParamsOf(const std::string& json) {
  try {
    return JObject::Parse(json);
  } catch (const std::exception& e) {
    throw std::runtime_error("not a JSON object: " + std::string(e.what()));
  }
}

// The answer as the script reads it; `onSuccess` runs before the line is logged.
OnRPCResp LogAnswer(const std::string& action, std::function<void(const RPCResp&)> onSuccess) {
  return [action, onSuccess = std::move(onSuccess)](const RPCResp& resp) {
    if (!resp.Success()) {
      rt::Log::Info("script request " + action + ": failed " + resp.Error.value_or(""));
      return;
    }
    // Goes ahead of the ok line so that a script waiting for that line finds the work done, such
    // as join-desk's table being shown.
    if (onSuccess) onSuccess(resp);
    rt::Log::Info("script request " + action + ": ok " + resp.Ret->ToString());
  };
}

}  // namespace

int ScriptWholeNumber(const std::string& text) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoi stops at the first character it can't use: "12abc" gives 12 with 2 of 5 characters used
  // and is refused. Empty or overflowing text throws and leaves used at 0; "-3" passes.
  if (used == 0 || used != text.size()) throw std::runtime_error("not a whole number: " + text);
  return value;
}

rt::test::ScriptCommands ClientScriptCommands() {
  rt::test::ScriptCommands commands;
  commands["send-request"] = {1, 2, [](const std::vector<std::string>& args) {
                                JObjectPtr params = args.size() > 1 ? ParamsOf(args[1]) : nullptr;
                                Network().Req(args[0], params, false, LogAnswer(args[0], nullptr));
                              }};
  commands["join-desk"] = {
      2, 2, [](const std::vector<std::string>& args) {
        const int mode = ScriptWholeNumber(args[0]);
        JObjectPtr params = JObject::New();
        params->Add("mode", mode);
        params->Add("index", ScriptWholeNumber(args[1]));
        // The table's mode is read from the desk built out of the reply, not from the script's
        // argument.
        Network().Req("Desk.Join", params, false, LogAnswer("Desk.Join", [](const RPCResp& resp) {
                        auto desk = std::make_shared<DeskInfo>(resp.Ret->AsObject());
                        GameBoard::Show(GameInfo::OnlinePvp(desk->mode), desk);
                      }));
      }};
  AddStallScriptCommands(commands);
  return commands;
}

}  // namespace xq
