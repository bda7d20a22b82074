#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xq::test {

// An HTTP/1.1 server on 127.0.0.1 (a free port), plain or over TLS, answering on its own
// thread until destroyed. One request per connection.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool chunked = false;  // the body came in chunked transfer encoding
  };
  struct Response {
    // Drop closes the connection without an answer; Hang holds it open, unanswered, until the
    // server is destroyed; Endless sends the status and headers, then a body with no length
    // that goes on until the client stops reading.
    enum class Delivery { Send, Drop, Hang, Endless };
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    Delivery delivery = Delivery::Send;
    std::vector<std::pair<std::string, std::string>> headers = {};  // more fields ("Location")
  };
  struct Tls {
    std::string certPem;  // the server's certificate (chain), PEM
    std::string keyPem;
  };
  using Handler = std::function<Response(const Request&)>;

  explicit LoopbackHttpServer(Handler handler, std::optional<Tls> tls = std::nullopt);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  uint16_t Port() const;
  // "http://127.0.0.1:<port>" + target ("https://" over TLS)
  std::string Url(const std::string& target) const;
  std::vector<Request> Received() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes an "a=1&b=x+y" form body.
std::map<std::string, std::string> ParseForm(const std::string& body);

}  // namespace xq::test
