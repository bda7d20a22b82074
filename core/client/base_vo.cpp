/*
 * Applies the reply before raising the change event; without a request the action is empty.
 */
#include "core/client/base_vo.h"

#include "core/rpc/rpc_resp.h"

namespace xq {

void BaseVO::DispatchReq(const RPCResp& resp) {
  DispatchReq(resp.Req ? resp.Req->Action : std::string(), resp);
  OnDataChangeEvent();
}

}  // namespace xq
