#pragma once

#include <functional>
#include <string>

#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"
#include "runtime/core/task.h"

namespace xq {

class BaseVO;

// Sends a feature's requests. The replies reach the feature's value object before the code
// that awaits them resumes.
class BaseProxy {
 public:
  // How a request reaches the game server: the connection module installs its own, which
  // calls `onDone` in every case (at once when not logged in).
  using Sender = std::function<void(const std::string& action, JObjectPtr param, bool block,
                                    OnRPCResp onDone)>;
  static void InstallSender(Sender sender);

  virtual ~BaseProxy() = default;

  // False while the open query runs.
  bool IsQueryFinish = true;

  // The feature's value object; none skips the dispatch.
  virtual BaseVO* GetVo() = 0;
  // The place to bind push handlers.
  virtual void RPCRouterRegister() {}
  // Requests that must be answered before a login counts as complete.
  virtual rt::Task<> LoginQuery();
  // Requests that run after a login without holding it up.
  virtual rt::Task<> OpenQuery();

  rt::Task<> _LoginQuery();
  rt::Task<> _OpenQuery();

  // Sends one request and completes with its reply, once the value object has applied it.
  // `block` shows the busy indicator while the request runs. Without an installed sender the
  // reply is the offline failure. An exception of GetVo or of the dispatch faults the task.
  rt::Task<RPCResp> Req(const std::string& action, JObjectPtr param, bool block);
};

}  // namespace xq
