#pragma once

#include <string>

namespace xq {

class RPCResp;

// A feature's data: every reply of the feature's requests is applied here, failed ones too.
class BaseVO {
 public:
  virtual ~BaseVO() = default;

  // Hands the reply to the handler of its action, then raises the feature's change event.
  void DispatchReq(const RPCResp& resp);

  // Unknown actions are ignored; handlers check the reply's success themselves.
  virtual void DispatchReq(const std::string& action, const RPCResp& resp) = 0;
  virtual void OnDataChangeEvent() {}
};

}  // namespace xq
