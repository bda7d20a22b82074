/*
 * Converts requests and pushes to and from JSON frames and passes answers to the receiver; whether
 * OnResp is set decides both the frame type and whether Ret does anything.
 */
#include "core/rpc/rpc_req.h"

#include "core/rpc/rpc_resp.h"

namespace xq {

RPCReq::RPCReq(int id, std::string action, JObjectPtr param)
    : ID(id), Action(std::move(action)), Param(std::move(param)) {}

RPCReq::RPCReq(const JObjectPtr& frame)
    : ID(frame["ID"]->AsInt()), Action(frame["A"]->AsString()), Param(frame["P"]->GetObject()) {}

JObjectPtr RPCReq::ToJson() const {
  JObjectPtr frame = JObject::New();
  frame->Add("T", NeedResp() ? "Req" : "Push");
  frame->Add("ID", ID);
  frame->Add("A", Action);
  if (Param) frame->Add("P", Param);
  return frame;
}

void RPCReq::Ret(std::optional<std::string> error, JTokenPtr ret) {
  if (!OnResp) return;
  // shared_from_this needs an owning shared_ptr; on a stack object it would throw
  // std::bad_weak_ptr.
  OnResp(RPCResp(shared_from_this(), std::move(error), std::move(ret), nullptr));
}

}  // namespace xq
