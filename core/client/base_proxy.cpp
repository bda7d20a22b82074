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
  rt::TaskSource<RPCResp> source;
  OnRPCResp handler = [this, source](const RPCResp& resp) mutable {
    try {
      if (BaseVO* vo = GetVo()) vo->DispatchReq(resp);
      source.SetResult(resp);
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
    handler(offline);
  }
  co_return co_await source.task();
}

}  // namespace xq
