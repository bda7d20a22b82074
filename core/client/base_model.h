#pragma once

#include <functional>
#include <memory>

#include "core/client/base_config.h"
#include "core/client/base_module.h"
#include "core/client/base_proxy.h"
#include "core/client/base_vo.h"

namespace xq {

// A module built on the per-feature scheme: a value object that holds the feature's data, a
// proxy that sends its requests and a configuration that reads its tables, all owned here.
// The client runs the post-login steps only on these.
class BaseModel : public BaseModule {
 public:
  // Reads the feature's tables (when it has a configuration), then calls `done` at once.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  // Binds the proxy's push handlers (when it has a proxy).
  void Ready() override;
  // Registers the feature's badge predicates; runs after every successful login.
  virtual void RedSysRegister() {}

  // A feature's constructor makes its three parts, keeps typed pointers and hands them here.
  void RegisterVPC(std::unique_ptr<BaseVO> vo, std::unique_ptr<BaseProxy> proxy,
                   std::unique_ptr<BaseConfig> config);

  std::unique_ptr<BaseVO> Vo;
  std::unique_ptr<BaseConfig> Config;
  std::unique_ptr<BaseProxy> Proxy;
};

}  // namespace xq
