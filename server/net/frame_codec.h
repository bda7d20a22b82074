#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq::server {

// One frame from a client, as far as the server reads it.
struct InFrame {
  enum class Kind { Req, Push, Ping, Resp, Ignored, Bad };
  Kind kind = Kind::Bad;
  int id = 0;  // a bad frame's "ID" when it is a whole number, else 0
  std::string action;
  JObjectPtr params;  // "P" when it is an object, else null
  JTokenPtr ping;     // a ping's "P", null when absent
  std::string fault;  // for a bad frame: the error text to answer with
  // An answer to a request of the server: its "E" when it failed, else its "P".
  std::optional<std::string> error;
  JTokenPtr result;
};

// Never throws: text that is not a frame comes back as Kind::Bad naming the fault.
InFrame ReadFrame(std::string_view text);

std::string RespText(int id, const std::optional<std::string>& error, const JTokenPtr& result);
std::string PongText(const JTokenPtr& ping);
std::string KillText(std::string_view reason);
// A frame the server starts: a push, or a request ("Req") whose answer comes as Kind::Resp.
std::string PushText(std::string_view action, const JObjectPtr& params);
std::string RequestText(int id, std::string_view action, const JObjectPtr& params);

}  // namespace xq::server
