#pragma once

#include <functional>
#include <string_view>

namespace xq {

class JsonLiteDB;

// What every module of the client object answers, in the order the client calls it.
class BaseModule {
 public:
  virtual ~BaseModule() = default;

  // Starts the module with the table database; `done` must be called exactly once, at once or
  // later. The next module starts only after it. Most modules have nothing to wait for.
  virtual void Init(const JsonLiteDB& db, std::function<void()> done);
  // Every module has started.
  virtual void Ready() {}
  // The client object is going away.
  virtual void Destroy() {}

  // The class name, for the start-up log.
  virtual std::string_view ModuleName() const = 0;
};

}  // namespace xq
