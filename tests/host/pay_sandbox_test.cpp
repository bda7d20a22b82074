/*
 * Checks when a sandbox payment is reported over HTTP to the address carried in the order. A
 * loopback server plays the game center and records each report along with the number of answers
 * the proxy held by then, which lets a test prove that the report comes before the answer. Other
 * tests cover orders that must send no report, and the rule that decides which addresses count as
 * loopback.
 */
#include "host/pay_sandbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "tests/host/host_fixture.h"
#include "tests/support/http/loopback_http_server.h"

namespace xq::testing {
namespace {

using test::LoopbackHttpServer;

// A game center's report address: it keeps what it was sent and how many answers the client's
// proxy held at that moment.
struct Notified {
  std::string body;
  std::string contentType;
  // Zero means that the report arrived before the client had any answer.
  size_t answersBefore = 0;
};

class PaySandbox : public ::testing::Test {
 protected:
  void Order(HostFixture& f, const std::string& notify) {
    // The proxy must be published before the call, because the server's handler reads it while the
    // order is still being handled.
    proxy_ = f.proxy.get();
    f.Call("order", {R"({"orderId":"o-7","ext":{"notify":")" + notify + R"("}})", int32_t{1}});
  }

  LoopbackHttpServer center_{[this](const LoopbackHttpServer::Request& request) {
    const auto type = request.headers.find("content-type");
    RecordingProxy* proxy = proxy_.load();
    // The server's handler and the test body both touch the list, so each takes the lock;
    // TakenNotified returns a copy for the same reason.
    std::lock_guard lock(mutex_);
    notified_.push_back({request.body, type == request.headers.end() ? "" : type->second,
                         proxy ? proxy->Taken().size() : 0});
    return LoopbackHttpServer::Response{200, R"({"P":{}})", "application/json"};
  }};

  std::vector<Notified> TakenNotified() {
    std::lock_guard lock(mutex_);
    return notified_;
  }

  std::mutex mutex_;
  std::vector<Notified> notified_;
  std::atomic<RecordingProxy*> proxy_{nullptr};
};

TEST_F(PaySandbox, ASuccessIsReportedToTheOrdersLoopbackAddressBeforeTheAnswer) {
  HostFixture f;
  Order(f, center_.Url("/sandbox/paid"));
  // Call has already waited for the host to go idle, so the report and the answer are both in by
  // now.
  const std::vector<Notified> notified = TakenNotified();
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].body, R"({"orderId":"o-7"})");
  EXPECT_EQ(notified[0].contentType, "application/json");
  EXPECT_EQ(notified[0].answersBefore, 0u);
  EXPECT_EQ(center_.Received().at(0).method, "POST");
  EXPECT_EQ(center_.Received().at(0).target, "/sandbox/paid");
  ASSERT_EQ(f.proxy->Taken().size(), 1u);
  EXPECT_EQ(f.proxy->Taken()[0].content, R"({"Status":true,"orderId":"o-7"})");
}

TEST_F(PaySandbox, NoReportForACancelOrAnAnswerThatIsNotJson) {
  // The three scripts give a Status of false, a text that is not JSON, and a Status that is the
  // string "true" rather than the boolean.
  for (const char* script : {R"({"answers": {"order": {"value": {"Status": false}}}})",
                             R"({"answers": {"order": {"text": "Status true"}}})",
                             R"({"answers": {"order": {"value": {"Status": "true"}}}})"}) {
    HostFixture f(script);
    Order(f, center_.Url("/sandbox/paid"));
    // The client still gets its answer in each case; only the report is left out.
    EXPECT_EQ(f.proxy->Taken().size(), 1u) << script;
  }
  EXPECT_TRUE(TakenNotified().empty());
}

TEST_F(PaySandbox, AnAddressOffThisMachineOrNotPlainHttpIsNeverContacted) {
  const auto log = std::make_shared<rt::CaptureSink>();
  const auto previous = rt::Log::SetSink(log);
  HostFixture f;
  // Both addresses use the server's real port, so a wrongly sent request has a listener to reach.
  const std::string port = std::to_string(center_.Port());
  Order(f, "https://127.0.0.1:" + port + "/sandbox/paid");
  // This host name merely starts with the loopback digits, which would fool a prefix comparison.
  Order(f, "http://127.0.0.1.example:" + port + "/sandbox/paid");
  EXPECT_TRUE(center_.Received().empty());
  EXPECT_EQ(f.proxy->Taken().size(), 2u);
  // The sink is shared by the whole process, so the previous one goes back before the captured log
  // is examined.
  rt::Log::SetSink(previous);
  EXPECT_TRUE(log->Has("not a loopback http address", rt::LogLevel::Warning));
}

TEST(PaySandboxAddress, OnlyPlainHttpToALoopbackLiteralCounts) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://127.0.0.1:8080/sandbox/paid", true},
      {"http://127.8.9.10/paid", true},
      {"http://[::1]:9000/paid", true},
      {"HTTP://127.0.0.1/paid", true},
      {"https://127.0.0.1/paid", false},
      {"file:///tmp/paid", false},
      {"ftp://127.0.0.1/paid", false},
      {"http://128.0.0.1/paid", false},
      {"http://10.0.0.1/paid", false},
      {"http://localhost.example/paid", false},
      {"http://127.0.0.1.example/paid", false},
      {"http://user@example.com/paid", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& [url, loopback] : cases) EXPECT_EQ(IsLoopbackHttpUrl(url), loopback) << url;
}

}  // namespace
}  // namespace xq::testing
