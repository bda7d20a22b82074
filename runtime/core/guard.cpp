/*
 * Turns an exception in flight into one error line, and builds the text saying which hook,
 * component and object it came from.
 */
#include "runtime/core/guard.h"

#include <exception>

#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"

namespace rt {

void LogCurrentException(std::string_view context) {
  std::string what;
  try {
    // Rethrown to recover its type; with no exception being handled this would end in
    // std::terminate.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  Log::Error("exception in " + std::string(context) + ": " + what);
}

std::string HookContext(std::string_view hook, const Component& component) {
  std::string text(hook);
  text += " of ";
  text += component.TypeName();
  if (const GameObject* go = component.gameObject()) {
    text += " on ";
    text += go->path();
  }
  return text;
}

}  // namespace rt
