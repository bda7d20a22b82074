#pragma once

#include <cstdint>
#include <string>

namespace xq::test {

struct HttpResult {
  unsigned status = 0;  // 0 when no answer came
  std::string body;
};

// One HTTP/1.1 request to 127.0.0.1:port, blocking.
HttpResult HttpRequest(uint16_t port, const std::string& method, const std::string& target,
                       const std::string& body = "");

}  // namespace xq::test
