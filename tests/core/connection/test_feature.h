#pragma once
// A feature on the per-feature scheme for tests: its login query asks "Test.Login" and fails
// when the answer is a failure; its open query asks "Test.Open". Each notes what it saw.

#include <string>
#include <vector>

#include "core/client/base_model.h"
#include "core/rpc/rpc_resp.h"

namespace xq::testing {

class TestFeatureVo : public BaseVO {
 public:
  void DispatchReq(const std::string& action, const RPCResp& resp) override {
    dispatched.push_back(action + (resp.Success() ? "" : " failed"));
  }
  void OnDataChangeEvent() override { ++changes; }

  std::vector<std::string> dispatched;
  int changes = 0;
};

class TestFeatureProxy : public BaseProxy {
 public:
  explicit TestFeatureProxy(TestFeatureVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }

  rt::Task<> LoginQuery() override;
  rt::Task<> OpenQuery() override;

  // What the awaiting code saw when it resumed: the dispatches and changes made by then.
  std::vector<std::string> seenAtResume;
  // IsQueryFinish as the open query saw it when it began and when its request came back.
  std::vector<bool> finishedWhileOpen;

 private:
  TestFeatureVo& vo_;
};

class TestFeatureModel : public BaseModel {
 public:
  TestFeatureModel();
  std::string_view ModuleName() const override { return "TestFeatureModel"; }

  TestFeatureVo* vo;
  TestFeatureProxy* proxy;
};

}  // namespace xq::testing
