/*
 * Stores handlers in a two-level map, service name then method name, and finds them again from a
 * dotted action. Each Register overload ends in the one taking separate names, so replacement
 * works the same way for all. Registering a malformed action throws, while looking one up just
 * gives an empty function.
 */
#include "core/rpc/rpc_router.h"

#include <optional>
#include <stdexcept>

namespace xq {
namespace {

// The two halves of "Module.Method"; none for any other number of dots.
std::optional<std::pair<std::string_view, std::string_view>> SplitAction(std::string_view action) {
  const size_t dot = action.find('.');
  // "Game.AddMove" splits at index 4 into "Game" and "AddMove"; "A.B.C" and "Game" are refused.
  // Empty halves are accepted, as in "Game.".
  if (dot == std::string_view::npos || action.find('.', dot + 1) != std::string_view::npos)
    return std::nullopt;
  return std::pair(action.substr(0, dot), action.substr(dot + 1));
}

}  // namespace

void RPCRouter::Register(const std::string& module, IRPCReceiver& receiver) {
  RPCInvokeTable table;
  receiver.RPCMethods(table);
  // The table is temporary, but the handlers copied from it keep the raw receiver pointer.
  for (const auto& [method, handler] : table.entries()) Register(module, method, handler);
}

void RPCRouter::Register(const std::string& module, const std::string& method, OnRPCReq handler) {
  auto service = rpcMap.find(module);
  if (service == rpcMap.end()) service = rpcMap.emplace(module, decltype(service->second)()).first;
  service->second.insert_or_assign(method, std::move(handler));
}

void RPCRouter::Register(std::string_view action, OnRPCReq handler) {
  const auto parts = SplitAction(action);
  if (!parts) throw std::invalid_argument("RPC action should be Module.Method");
  Register(std::string(parts->first), std::string(parts->second), std::move(handler));
}

void RPCRouter::Remove(const std::string& module) {
  rpcMap.erase(module);
}

void RPCRouter::Remove(const std::string& module, const std::string& method) {
  const auto service = rpcMap.find(module);
  if (service != rpcMap.end()) service->second.erase(method);
}

void RPCRouter::RemoveAll() {
  rpcMap.clear();
}

OnRPCReq RPCRouter::Get(std::string_view action) const {
  const auto parts = SplitAction(action);
  if (!parts) return {};
  const auto service = rpcMap.find(parts->first);
  if (service == rpcMap.end()) return {};
  const auto handler = service->second.find(parts->second);
  // Returns a copy, so a handler can remove its own binding while it runs without destroying the
  // function being called.
  return handler == service->second.end() ? OnRPCReq() : handler->second;
}

}  // namespace xq
