/*
 * Keeps a process-wide table of host classes by name behind one mutex, and gives the text forms of
 * box kinds and host values. The lock covers only the table access, so calls on a class that was
 * found run outside it.
 */
#include "runtime/core/host_bridge.h"

namespace rt {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<HostClass>> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::string_view HostBoxKindName(HostBoxKind kind) {
  switch (kind) {
    case HostBoxKind::String:
      return "String";
    case HostBoxKind::Integer:
      return "Integer";
    case HostBoxKind::Boolean:
      return "Boolean";
    case HostBoxKind::JSONArray:
      return "JSONArray";
    case HostBoxKind::Double:
      return "Double";
  }
  return "String";
}

namespace HostBridge {
void Register(std::string className, std::shared_ptr<HostClass> hostClass) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // A second registration under the same name replaces the first.
  registry.classes[std::move(className)] = std::move(hostClass);
}

void Unregister(const std::string& className, const HostClass* hostClass) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.classes.find(className);
  // The pointer check keeps a departing host from removing a class that has since taken over its
  // name.
  if (it != registry.classes.end() && it->second.get() == hostClass) registry.classes.erase(it);
}

std::shared_ptr<HostClass> FindClass(const std::string& className) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto it = registry.classes.find(className);
  // The shared pointer keeps the class alive for the caller even if it is unregistered right
  // afterwards.
  return it == registry.classes.end() ? nullptr : it->second;
}
}  // namespace HostBridge

std::string HostText(const HostValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

}  // namespace rt
