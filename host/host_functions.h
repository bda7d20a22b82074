#pragma once

#include <optional>
#include <string_view>

namespace xq {

// What the desktop host does with a call of one of its functions.
enum class HostFuncKind {
  Setup,     // "ins", "setCallback": the bridge itself
  Plain,     // journaled only (some also act: quit, pages, logout)
  Text,      // returns text
  JsonText,  // returns JSON text
  Bool,      // returns a bool
  Callback,  // answers one callback id
  Advert,    // answers a start and a finish callback id
};

struct HostFunc {
  int number;
  std::string_view name;
  HostFuncKind kind;
};

// The desktop host's own table of the numbered functions (7, 8 and 9 are not used).
const HostFunc* FindHostFunc(std::string_view name);
const HostFunc* FindHostFunc(int number);

}  // namespace xq
