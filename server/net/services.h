#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/net/params.h"
#include "server/net/reply.h"

namespace xq::server {

// One request as a handler sees it. Handlers run on the network thread; one that needs the
// store posts to the writer and answers from there.
struct Call {
  std::string action;
  Params params;
  std::optional<int64_t> player;  // the logged-in player of the connection
  Reply reply;
};

using Handler = std::function<void(const Call&)>;

struct HandlerEntry {
  Handler handler;
  bool beforeLogin = false;  // the login actions only
};

// The handlers of one service ("User", ...), by method name.
class HandlerTable {
 public:
  void Add(std::string method, Handler handler);
  void AddLogin(std::string method, Handler handler);
  const HandlerEntry* Find(std::string_view method) const;

 private:
  std::map<std::string, HandlerEntry, std::less<>> entries_;
};

// Every service's table. Filled before the server starts; read-only afterwards.
class Services {
 public:
  HandlerTable& Service(const std::string& name) { return tables_[name]; }
  // The handler of "Service.Method" (exactly one dot), else null.
  const HandlerEntry* Find(std::string_view action) const;

 private:
  std::map<std::string, HandlerTable, std::less<>> tables_;
};

}  // namespace xq::server
