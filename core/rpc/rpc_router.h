#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rpc/rpc_req.h"

namespace xq {

// The push-handler methods a receiver offers, by method name. A handler takes the request
// and returns nothing; other shapes do not compile.
class RPCInvokeTable {
 public:
  template <class T>
  void Add(std::string method, T* receiver, void (T::*handler)(const RPCReqPtr&)) {
    entries_.emplace_back(std::move(method),
                          [receiver, handler](const RPCReqPtr& req) { (receiver->*handler)(req); });
  }

  const std::vector<std::pair<std::string, OnRPCReq>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, OnRPCReq>> entries_;
};

// A class whose methods handle pushes of one service lists them here. The router keeps raw
// bindings: a receiver removes its service before it goes away.
class IRPCReceiver {
 public:
  virtual ~IRPCReceiver() = default;
  virtual void RPCMethods(RPCInvokeTable& table) = 0;
};

// Maps an incoming action (service, dot, method) to the handler registered for it.
class RPCRouter {
 public:
  // Binds every method the receiver lists under (module, method name).
  void Register(const std::string& module, IRPCReceiver& receiver);
  // Binds one handler, replacing one bound under the same names.
  void Register(const std::string& module, const std::string& method, OnRPCReq handler);
  // `action` must be "Module.Method"; otherwise throws std::invalid_argument with the text
  // "RPC action should be Module.Method".
  void Register(std::string_view action, OnRPCReq handler);

  // Every handler of the service, whoever registered it.
  void Remove(const std::string& module);
  void Remove(const std::string& module, const std::string& method);
  void RemoveAll();

  // The handler for "Module.Method" (exactly one dot), else an empty function.
  OnRPCReq Get(std::string_view action) const;

 private:
  std::map<std::string, std::map<std::string, OnRPCReq, std::less<>>, std::less<>> rpcMap;
};

}  // namespace xq
