#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/http/http_backend.h"

namespace xq::test {

// An HTTP backend whose transfers finish only when a test says so (or at once, through a
// responder).
class FakeHttpBackend final : public HttpBackend {
 public:
  struct Exchange {
    HttpRequestData request;
    bool done = false;
    bool cancelled = false;  // the transfer was dropped before it finished
    std::string error;
    float progress = 0;
    long status = 0;
    std::string body;

    void Succeed(std::string responseBody, long statusCode = 200);
    void Fail(std::string errorText);
  };

  // Answers a request as it starts; nothing leaves it running.
  struct Reply {
    std::string body;
    std::string error;
  };
  using Responder = std::function<std::optional<Reply>(const HttpRequestData&)>;

  std::unique_ptr<HttpTransfer> Start(const HttpRequestData& request) override;
  void Poll() override { ++polls; }

  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  Exchange& Last() { return *exchanges.back(); }

  std::vector<std::shared_ptr<Exchange>> exchanges;
  int polls = 0;

 private:
  Responder responder_;
};

}  // namespace xq::test
