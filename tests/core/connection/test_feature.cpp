/*
 * Implements a test feature whose queries note what they see around their awaits, so a test can
 * check whether a reply reached the data object before the waiting query went on.
 */
#include "tests/core/connection/test_feature.h"

#include <memory>
#include <stdexcept>

namespace xq::testing {

rt::Task<> TestFeatureProxy::LoginQuery() {
  const RPCResp resp = co_await Req("Test.Login", nullptr, false);
  seenAtResume.push_back(std::to_string(vo_.dispatched.size()) + " dispatched, " +
                         std::to_string(vo_.changes) + " changes");
  if (!resp.Success()) throw std::runtime_error("the test feature's login query failed");
}

rt::Task<> TestFeatureProxy::OpenQuery() {
  finishedWhileOpen.push_back(IsQueryFinish);
  co_await Req("Test.Open", nullptr, false);
  finishedWhileOpen.push_back(IsQueryFinish);
}

TestFeatureModel::TestFeatureModel() {
  auto madeVo = std::make_unique<TestFeatureVo>();
  auto madeProxy = std::make_unique<TestFeatureProxy>(*madeVo);
  // The plain pointers are taken before RegisterVPC is handed the objects, as the local owners are
  // empty afterwards.
  vo = madeVo.get();
  proxy = madeProxy.get();
  RegisterVPC(std::move(madeVo), std::move(madeProxy), nullptr);
}

}  // namespace xq::testing
