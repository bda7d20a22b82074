#pragma once
// The engine's bridge to the host app that embeds it. A host registers its classes by name;
// the client finds the host's activity class, asks it for its native class, takes the host
// object from that class, and calls methods by name with a list of values. The host answers
// through a callback proxy that the client hands it, from any thread it likes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

// The host's side of the client's callback interface. Both calls are safe from any thread.
class HostCallbackProxy {
 public:
  explicit HostCallbackProxy(std::string interfaceName)
      : interfaceName_(std::move(interfaceName)) {}
  virtual ~HostCallbackProxy() = default;
  HostCallbackProxy(const HostCallbackProxy&) = delete;
  HostCallbackProxy& operator=(const HostCallbackProxy&) = delete;

  // The interface the proxy stands for, as the host's native class named it.
  const std::string& interfaceName() const { return interfaceName_; }

  virtual void onCallback(int32_t id, const std::string& content) = 0;
  virtual void onEvent(const std::string& evt, const std::string& content) = 0;

 private:
  std::string interfaceName_;
};

// One boxed value of a report map, carried with its text form.
enum class HostBoxKind { String, Integer, Boolean, JSONArray, Double };
std::string_view HostBoxKindName(HostBoxKind kind);

struct HostBoxed {
  HostBoxKind kind = HostBoxKind::String;
  std::string text;
  friend bool operator==(const HostBoxed&, const HostBoxed&) = default;
};

// The host-side hash map of an event report: keys in the order they were put.
struct HostMap {
  std::vector<std::pair<std::string, HostBoxed>> entries;
  void put(std::string key, HostBoxed value) {
    entries.emplace_back(std::move(key), std::move(value));
  }
};

class HostObject;
using HostBytes = std::vector<uint8_t>;
// A value passed to or returned by the host; monostate is "nothing" (a void result, a null).
using HostValue =
    std::variant<std::monostate, std::string, int32_t, int64_t, bool, double, HostBytes, HostMap,
                 std::shared_ptr<HostCallbackProxy>, std::shared_ptr<HostObject>>;
using HostArgs = std::vector<HostValue>;

// An object of the host on which methods are called by name.
class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual HostValue Call(std::string_view method, const HostArgs& args) = 0;
};

// A class of the host: its static methods, called by name.
class HostClass {
 public:
  virtual ~HostClass() = default;
  virtual HostValue CallStatic(std::string_view method, const HostArgs& args) = 0;
};

// The classes the host app has made known, by class name. Process-wide and thread-safe; a
// host registers while it exists and unregisters when it goes.
namespace HostBridge {
void Register(std::string className, std::shared_ptr<HostClass> hostClass);
// Removes the class only if it is still the one registered under that name.
void Unregister(const std::string& className, const HostClass* hostClass);
// Null when no class of that name is registered.
std::shared_ptr<HostClass> FindClass(const std::string& className);
}  // namespace HostBridge

// The text held by a value, or "" when it holds none.
std::string HostText(const HostValue& value);

}  // namespace rt
