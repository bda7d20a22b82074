/*
 * Keeps one process-wide table from component type names to factories. Registrations fill it
 * through Add, and Create turns a name into a new component. Every access goes through TheTable
 * and holds its mutex.
 */
#include "runtime/core/registry.h"

#include <map>
#include <mutex>

#include "runtime/core/component.h"
#include "runtime/core/log.h"

namespace rt {
namespace {

struct Entry {
  ComponentRegistry::Factory factory;
  bool takesOver = false;
};

struct Table {
  std::mutex mutex;
  // The transparent comparator lets find and contains take a string_view without building a
  // string.
  std::map<std::string, Entry, std::less<>> factories;
};

// Built on first use: registrations run during static initialisation, in no set order.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

bool ComponentRegistry::Add(std::string_view name, Factory factory, bool takesOver) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto [it, added] = t.factories.try_emplace(std::string(name), Entry{factory, takesOver});
  if (added) return true;
  // Registrations run in no set order: whichever comes first, the subclass keeps the name.
  if (takesOver && !it->second.takesOver) {
    it->second = Entry{std::move(factory), true};
    return true;
  }
  // The subclass registered first, so the base's later registration is refused without a warning.
  if (!takesOver && it->second.takesOver) return false;
  Log::Warning("component type \"" + std::string(name) + "\" is registered twice");
  return false;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  Factory factory;
  {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.factories.find(name);
    if (it == t.factories.end()) return nullptr;
    // Copied so that the factory runs after the lock is released: a constructor that used the
    // registry would otherwise lock the same non-recursive mutex again.
    factory = it->second.factory;
  }
  return factory();
}

bool ComponentRegistry::Has(std::string_view name) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  return t.factories.contains(name);
}

std::vector<std::string> ComponentRegistry::Names() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> names;
  for (const auto& entry : t.factories) names.push_back(entry.first);
  return names;
}

}  // namespace rt
