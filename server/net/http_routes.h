#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace xq::server {

struct HttpCall {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target without its query
  std::string query;   // after "?", empty when none
  std::string body;
  bool fromLoopback = false;  // the peer's address is this machine's
};

struct HttpAnswer {
  unsigned status = 200;
  std::string contentType = "application/json";
  std::string body;
};

using HttpHandler = std::function<HttpAnswer(const HttpCall&)>;

// The HTTP services by path. Filled before the server starts; read-only afterwards.
class HttpRoutes {
 public:
  void Add(std::string path, HttpHandler handler) { routes_[std::move(path)] = std::move(handler); }
  const HttpHandler* Find(std::string_view path) const {
    const auto found = routes_.find(path);
    return found == routes_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, HttpHandler, std::less<>> routes_;
};

}  // namespace xq::server
