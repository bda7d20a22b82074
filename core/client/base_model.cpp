/*
 * Runs a feature's parts at two points of start-up: Init reads tables through Config, Ready binds
 * handlers through Proxy. RegisterVPC must come before both, as missing parts are skipped.
 */
#include "core/client/base_model.h"

#include <utility>

namespace xq {

void BaseModel::Init(const JsonLiteDB& db, std::function<void()> done) {
  if (Config) Config->InitConfig(db);
  done();
}

void BaseModel::Ready() {
  if (Proxy) Proxy->RPCRouterRegister();
}

void BaseModel::RegisterVPC(std::unique_ptr<BaseVO> vo, std::unique_ptr<BaseProxy> proxy,
                            std::unique_ptr<BaseConfig> config) {
  Vo = std::move(vo);
  Proxy = std::move(proxy);
  Config = std::move(config);
}

}  // namespace xq
