/*
 * Keeps a table from screen name to open operation, filled by Register and read by Show;
 * ScreenOpener makes Show callable from a template's button.
 */
#include "framework/ui/stack/screens_by_name.h"

#include <map>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/core/methods.h"

namespace xq::ZUI {

namespace {

// Made on first use: registrations run from other files' static initializers.
std::map<std::string, ScreensByName::Open, std::less<>>& Table() {
  // The transparent comparison std::less<> lets find take a string_view without building a string.
  static std::map<std::string, ScreensByName::Open, std::less<>> table;
  return table;
}

}  // namespace

bool ScreensByName::Register(std::string name, Open open) {
  // Assigning through the index replaces an earlier entry, which emplace would keep.
  Table()[std::move(name)] = std::move(open);
  return true;
}

bool ScreensByName::Has(std::string_view name) {
  return Table().find(name) != Table().end();
}

bool ScreensByName::Show(std::string_view name) {
  const auto it = Table().find(name);
  // An empty operation counts as missing, since calling it would throw std::bad_function_call; Has
  // still reports such a name as present.
  if (it == Table().end() || !it->second) {
    rt::Log::Warning("[UI] no screen named \"" + std::string(name) + "\"");
    return false;
  }
  it->second();
  return true;
}

void ScreenOpener::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("Open", &ScreenOpener::Open);
}

}  // namespace xq::ZUI
