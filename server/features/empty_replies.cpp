/*
 * Registers fixed JSON replies for a table of actions, each with a handler that ignores its
 * request.
 */
#include "server/features/empty_replies.h"

#include <array>
#include <string_view>
#include <utility>

namespace xq::server {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEmptyReplies = {{
    {"Activity.Query", "{}"},
    {"TimeBox.Query", R"({"middle":{"state":false},"evening":{"state":false}})"},
    {"OnlineGift.Query", R"({"onlineTime":0,"onlineGift":[]})"},
    {"Turn.Query", R"({"turnTimes":0,"lastTurnTime":0})"},
    {"Friend.RedPoint", R"({"friend":0,"request":0,"chat":0})"},
    {"SignIn.GetState", R"({"today":false,"double":false,"cur":0,"sign":[]})"},
}};

}  // namespace

void AddEmptyReplies(Services& services) {
  for (const auto& [action, shape] : kEmptyReplies) {
    // Splits at the first dot: "Friend.RedPoint" becomes method "RedPoint" of service "Friend".
    const size_t dot = action.find('.');
    // Parsed once at registration; each reply then gets its own copy, so calls do not share a
    // token.
    const JTokenPtr result = JToken::Parse(shape);
    services.Service(std::string(action.substr(0, dot)))
        .Add(std::string(action.substr(dot + 1)),
             [result](const Call& call) { call.reply.Result(result->Copy()); });
  }
}

}  // namespace xq::server
