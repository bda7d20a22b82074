/*
 * Keeps HTTP exchanges in memory instead of sending them. Start shares one Exchange between the
 * returned transfer and the exchanges list, so a test that completes the list's entry is seen by
 * the code polling the transfer. The entry also outlives the transfer, which lets a test check for
 * cancellation afterwards.
 */
#include "tests/support/http/fake_http_backend.h"

namespace xq::test {
namespace {

class FakeTransfer final : public HttpTransfer {
 public:
  explicit FakeTransfer(std::shared_ptr<FakeHttpBackend::Exchange> exchange)
      : exchange_(std::move(exchange)) {}
  ~FakeTransfer() override {
    // Dropping a finished transfer is ordinary cleanup and does not count as a cancellation.
    if (!exchange_->done) exchange_->cancelled = true;
  }
  FakeTransfer(const FakeTransfer&) = delete;
  FakeTransfer& operator=(const FakeTransfer&) = delete;

  bool IsDone() const override { return exchange_->done; }
  const std::string& Error() const override { return exchange_->error; }
  float Progress() const override { return exchange_->done ? 1.0f : exchange_->progress; }
  long StatusCode() const override { return exchange_->status; }
  const std::string& Body() const override { return exchange_->body; }

 private:
  std::shared_ptr<FakeHttpBackend::Exchange> exchange_;
};

}  // namespace

void FakeHttpBackend::Exchange::Succeed(std::string responseBody, long statusCode) {
  body = std::move(responseBody);
  status = statusCode;
  done = true;
}

// The status stays 0 here, so a failure looks like one with no HTTP answer.
void FakeHttpBackend::Exchange::Fail(std::string errorText) {
  error = std::move(errorText);
  done = true;
}

std::unique_ptr<HttpTransfer> FakeHttpBackend::Start(const HttpRequestData& request) {
  auto exchange = std::make_shared<Exchange>();
  exchange->request = request;
  if (responder_) {
    // An empty optional leaves the exchange open for the test to finish later.
    if (auto reply = responder_(request)) {
      if (reply->error.empty()) {
        exchange->Succeed(std::move(reply->body));
      } else {
        exchange->Fail(std::move(reply->error));
      }
    }
  }
  exchanges.push_back(exchange);
  return std::make_unique<FakeTransfer>(std::move(exchange));
}

}  // namespace xq::test
