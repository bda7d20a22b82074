/*
 * Builds answers from local values or incoming frames and writes them back as "Resp" frames,
 * leaving out the parts that are not set.
 */
#include "core/rpc/rpc_resp.h"

namespace xq {
namespace {

// Replaces null with a none token, which lets ToJson call Ret->IsNone() without a null check.
JTokenPtr OrNone(JTokenPtr token) {
  return token ? std::move(token) : JTokenPtr(std::make_shared<JNone>());
}

}  // namespace

RPCResp::RPCResp(RPCReqPtr req, std::optional<std::string> error, JTokenPtr ret, JObjectPtr extra)
    : Req(std::move(req)),
      Error(std::move(error)),
      Ret(OrNone(std::move(ret))),
      Extra(std::move(extra)) {}

RPCResp::RPCResp(RPCReqPtr req, const JObjectPtr& frame)
    : Req(std::move(req)),
      Error(frame["E"]->IsString() ? std::optional(frame["E"]->AsString()) : std::nullopt),
      Ret(frame["P"]),
      Extra(frame["EX"]->GetObject()) {}

JObjectPtr RPCResp::ToJson() const {
  JObjectPtr frame = JObject::New();
  frame->Add("T", "Resp");
  if (Req) frame->Add("ID", Req->ID);
  // An empty error text is still written, since only the optional's presence marks a failure.
  if (Error) frame->Add("E", *Error);
  if (!Ret->IsNone()) frame->Add("P", Ret);
  if (Extra) frame->Add("EX", Extra);
  return frame;
}

}  // namespace xq
