/*
 * Gives features awaitable requests over one sender shared by all proxies. Req passes that sender
 * a handler which applies the reply to the value object and then completes the task. The
 * underscore wrappers run the overridable queries, and _OpenQuery marks its run in IsQueryFinish.
 */
#include "core/client/base_proxy.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/client/base_vo.h"
#include "core/rpc/ws_client.h"

namespace xq {
namespace {

BaseProxy::Sender& InstalledSender() {
  static BaseProxy::Sender sender;
  return sender;
}

}  // namespace

void BaseProxy::InstallSender(Sender sender) {
  InstalledSender() = std::move(sender);
}

rt::Task<> BaseProxy::LoginQuery() {
  co_return;
}

rt::Task<> BaseProxy::OpenQuery() {
  co_return;
}

rt::Task<> BaseProxy::_LoginQuery() {
  co_await LoginQuery();
}

rt::Task<> BaseProxy::_OpenQuery() {
  IsQueryFinish = false;
  co_await OpenQuery();
  IsQueryFinish = true;
}

rt::Task<RPCResp> BaseProxy::Req(const std::string& action, JObjectPtr param, bool block) {
  // The handler's copy and this coroutine share one pending result, so a reply that arrives before
  // the await below is not lost.
  rt::TaskSource<RPCResp> source;
  OnRPCResp handler = [this, source](const RPCResp& resp) mutable {
    try {
      if (BaseVO* vo = GetVo()) vo->DispatchReq(resp);
      // The request holds this receiver, which holds the task: the reply handed on refers to
      // a copy of the request without it, so that nothing keeps itself alive.
      RPCResp result = resp;
      if (result.Req) {
        auto req = std::make_shared<RPCReq>(*result.Req);
        req->OnResp = nullptr;
        result.Req = std::move(req);
      }
      source.SetResult(std::move(result));
    } catch (...) {
      source.SetException(std::current_exception());
    }
  };
  if (const Sender& sender = InstalledSender()) {
    sender(action, std::move(param), block, std::move(handler));
  } else {
    auto req = std::make_shared<RPCReq>(-1, action, std::move(param));
    RPCResp offline(req, std::string(WsClient::ERR_OFFLINE), nullptr, nullptr);
    offline.IsNetErr = true;
    // Takes the same path as a real reply, so the value object also sees the offline failure under
    // its action.
    handler(offline);
  }
  co_return co_await source.task();
}

}  // namespace xq
