#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq::server {

// One frame from a client, as far as the server reads it.
struct InFrame {
  enum class Kind { Req, Push, Ping, Ignored, Bad };
  Kind kind = Kind::Bad;
  int id = 0;  // a bad frame's "ID" when it is a whole number, else 0
  std::string action;
  JObjectPtr params;  // "P" when it is an object, else null
  JTokenPtr ping;     // a ping's "P", null when absent
  std::string fault;  // for a bad frame: the error text to answer with
};

// Never throws: text that is not a frame comes back as Kind::Bad naming the fault.
InFrame ReadFrame(std::string_view text);

std::string RespText(int id, const std::optional<std::string>& error, const JTokenPtr& result);
std::string PongText(const JTokenPtr& ping);
std::string KillText(std::string_view reason);

}  // namespace xq::server
