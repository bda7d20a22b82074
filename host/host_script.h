#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq {

// A script that cannot be used; the message names the problem.
struct HostScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One scripted answer. `content` is what a callback receives (the compact JSON of "value",
// or "text" verbatim); `value` is the scripted JSON value (null for a text answer).
struct HostAnswer {
  std::string content;
  JTokenPtr value;
  double delay = 0;
  bool never = false;
  bool twice = false;
};

// The scripted answers of one function: `answer` for one callback or a direct result,
// `start` and `finish` for the advert functions.
struct ScriptedFunc {
  std::optional<HostAnswer> answer;
  std::optional<HostAnswer> start;
  std::optional<HostAnswer> finish;
};

// {"unmap": [names], "answers": {name: ANSWER}, "options": {...}}, read whole before anything
// uses it.
struct HostScript {
  std::set<std::string, std::less<>> unmap;
  std::map<std::string, ScriptedFunc, std::less<>> answers;
  std::optional<bool> openPages;
  std::optional<std::string> reviewUrl;
  std::optional<std::string> userCenterUrl;

  // Throw HostScriptError for text that is not a JSON object, an unknown function or key,
  // or a value of the wrong kind.
  static HostScript Parse(std::string_view json);
  static HostScript Load(const std::filesystem::path& file);
};

// The compact JSON text of any value, scalars included.
std::string JsonText(const JToken& value);

}  // namespace xq
