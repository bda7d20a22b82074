/*
 * Runs the curl backend behind a real HttpManager against loopback servers, covering plain
 * transfers, refused connections, schemes, certificates, size caps, stalls and redirects. A test
 * starts a request with Into(), which stores the answer in an Outcome, and then RunUntilReported()
 * calls Update() until the answers are in, because the callbacks are delivered from there.
 * Outcomes and servers must therefore stay alive until that loop returns. Time-outs run on a
 * steady clock, so the tests take real time.
 */
#include "framework/http/curl_http_backend.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "framework/http/http_manager.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/ws/loopback_ws_server.h"
#include "tests/support/ws/test_pki.h"

namespace xq {
namespace {

using test::LoopbackHttpServer;

// Seconds on a clock that never jumps back, so a change of the system time can't fire or delay a
// time-out.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Outcome {
  bool reported = false;
  std::optional<std::string> error;
  std::string body;
};

// Runs frames until every outcome is reported, for at most ten seconds.
void RunUntilReported(HttpManager& manager, const std::vector<Outcome*>& outcomes) {
  // Shorter than the 20 s time-out some tests pass, so in those a time-out can't be what ends the
  // request.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allReported = [&] {
    for (const Outcome* o : outcomes) {
      if (!o->reported) return false;
    }
    return true;
  };
  while (!allReported() && std::chrono::steady_clock::now() < deadline) {
    manager.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A fatal failure leaves only this helper; the calling test goes on with its own checks.
  ASSERT_TRUE(allReported()) << "no answer within ten seconds";
}

// Captures the outcome by reference, so it must outlive the request. The body is stored on errors
// too, which lets a test read the page sent with a 404.
HttpManager::OnHttpResponse Into(Outcome& outcome) {
  return [&outcome](const std::optional<std::string>& error, const HttpTransfer& www) {
    outcome = {true, error, www.Body()};
  };
}

TEST(CurlHttpBackend, GetAndFormPostReachALoopbackServer) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
    if (request.target == "/missing") return LoopbackHttpServer::Response{404, "no such page"};
    if (request.method == "POST") {
      std::string echo;
      for (const auto& [name, value] : test::ParseForm(request.body))
        echo += name + "=" + value + ";";
      return LoopbackHttpServer::Response{200, echo};
    }
    return LoopbackHttpServer::Response{200, "象棋 " + request.target};
  });
  HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);

  Outcome get, post, missing;
  float lastProgress = -1;
  manager.SimpleGet(server.Url("/hello?x=1"), Into(get), [&](float p) { lastProgress = p; });
  HttpForm form;
  form.AddField("P", "{\"version\":3}");
  form.AddField("name", "a b&c");
  manager.SimplePost(server.Url("/form"), form, Into(post));
  manager.SimpleGet(server.Url("/missing"), Into(missing));
  RunUntilReported(manager, {&get, &post, &missing});

  EXPECT_EQ(get.error, std::nullopt);
  EXPECT_EQ(get.body, "象棋 /hello?x=1");
  EXPECT_EQ(lastProgress, 1.0f);
  EXPECT_EQ(post.error, std::nullopt);
  EXPECT_EQ(post.body, "P={\"version\":3};name=a b&c;");
  EXPECT_EQ(missing.error, "HTTP 404");
  EXPECT_EQ(missing.body, "no such page");

  const auto received = server.Received();
  ASSERT_EQ(received.size(), 3u);
  for (const auto& request : received) {
    if (request.method == "POST") {
      EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    }
  }
}

TEST(CurlHttpBackend, RefusedConnectionIsReportedAsAnError) {
  uint16_t port = 0;
  {
    LoopbackHttpServer closed(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{}; });
    // The server is gone at the end of this block, so the port was free a moment ago and nothing
    // should answer there.
    port = closed.Port();
  }
  HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);
  Outcome outcome;
  manager.SimpleGet("http://127.0.0.1:" + std::to_string(port) + "/", Into(outcome));
  RunUntilReported(manager, {&outcome});
  ASSERT_TRUE(outcome.error);
  EXPECT_FALSE(outcome.error->empty());
}

TEST(CurlHttpBackend, OnlyHttpAndHttpsAreFetched) {
  HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);
  Outcome outcome;
  // libcurl can read file URLs itself, so the backend has to restrict the schemes; otherwise the
  // file's content could come back as a body.
  manager.SimpleGet("file:///etc/hostname", Into(outcome));
  RunUntilReported(manager, {&outcome});
  EXPECT_TRUE(outcome.error);
}

TEST(CurlHttpBackend, PeerWithAnUntrustedCertificateIsRefused) {
  // A certificate for 127.0.0.1 from an authority this machine does not trust: only a client
  // that skips verification would get past the handshake.
  const test::TestCertificate ca = test::MakeTestCa("untrusted test authority");
  const test::TestCertificate cert = test::MakeServerCertificate(ca, {"localhost"}, {"127.0.0.1"});
  test::LoopbackWsServer server(
      {}, {.tls = test::LoopbackWsServer::Tls{cert.certPem + ca.certPem, cert.keyPem},
           .lifetime = std::chrono::seconds(15)});
  HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);
  Outcome outcome;
  manager.SimpleGet("https://127.0.0.1:" + std::to_string(server.port()) + "/", Into(outcome));
  RunUntilReported(manager, {&outcome});
  ASSERT_TRUE(outcome.error);
  EXPECT_NE(outcome.error->find("certificate"), std::string::npos) << *outcome.error;
}

// `size` zero bytes in gzip: about a thousandth of that on the wire.
std::string GzipOfZeros(size_t size) {
  z_stream z{};
  // 15 is the largest window, and the added 16 makes zlib write a gzip header and trailer instead
  // of its own.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  const std::string zeros(64 << 10, '\0');
  std::string out;
  char buffer[64 << 10];
  // The exit is at the bottom, so a size of 0 still makes one pass with Z_FINISH and yields a
  // complete, empty stream. 16 MiB takes 256 chunks of 64 KiB, the last one with Z_FINISH.
  for (size_t left = size;;) {
    const size_t take = std::min(left, zeros.size());
    left -= take;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(take);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A full buffer may mean more output is waiting, so deflate runs again until it leaves room.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

TEST(CurlHttpBackend, AResponsePastItsReceivedOrDecodedCapFails) {
  using Response = LoopbackHttpServer::Response;
  // 16 MiB of zeros shrink to roughly 16 KiB, well under a 64 KiB received cap but past a 1 MiB
  // decoded cap.
  const std::string bomb = GzipOfZeros(16 << 20);
  LoopbackHttpServer server([&](const LoopbackHttpServer::Request& request) {
    if (request.target == "/endless")
      return Response{200, "", "application/octet-stream", Response::Delivery::Endless};
    if (request.target == "/long") return Response{200, std::string(2 << 20, 'y')};
    return Response{200,
                    bomb,
                    "application/octet-stream",
                    Response::Delivery::Send,
                    {{"Content-Encoding", "gzip"}}};
  });
  const std::string received = "response larger than the cap of ";
  // Outcomes are compared with the whole message, which tells the two caps apart even though this
  // text contains the other.
  const std::string decoded = "decoded response larger than the cap of ";
  const struct {
    const char* target;
    HttpLimits limits;
    std::optional<std::string> error;  // nothing: the body arrives whole
  } cases[] = {
      {"/endless", {}, received + "33554432 bytes"},
      {"/endless",
       {.maxReceivedBytes = 1 << 20, .maxBodyBytes = 1 << 30},
       received + "1048576 bytes"},
      // refused on its announced length
      {"/long", {.maxReceivedBytes = 1 << 20}, received + "1048576 bytes"},
      {"/bomb", {}, std::nullopt},
      {"/bomb", {.maxBodyBytes = 1 << 20}, decoded + "1048576 bytes"},
      // only the bytes on the wire count against the received cap
      {"/bomb", {.maxReceivedBytes = 64 << 10}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " received cap " << c.limits.maxReceivedBytes
                                    << ", decoded cap " << c.limits.maxBodyBytes);
    HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);
    Outcome outcome;
    manager.Get(server.Url(c.target), Into(outcome), nullptr, 20, c.limits);
    RunUntilReported(manager, {&outcome});
    EXPECT_EQ(outcome.error, c.error);
    if (!c.error) {
      EXPECT_EQ(outcome.body, std::string(16 << 20, '\0'));
    }
  }
}

// No time-out guards such a request: only the low-speed limit ends it.
TEST(CurlHttpBackend, ADeadTransferWithoutTimeOutFailsAtTheLowSpeedLimit) {
  LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
    return LoopbackHttpServer::Response{200, "", "text/plain",
                                        LoopbackHttpServer::Response::Delivery::Hang};
  });
  HttpManager manager(std::make_unique<CurlHttpBackend>(), SteadySeconds);
  Outcome outcome;
  // Time-out 0 means none. Below 1 byte a second for 1 s the transfer is given up, well within the
  // ten seconds the loop waits.
  manager.Get(server.Url("/stalled"), Into(outcome), nullptr, 0,
              {.lowSpeedBytes = 1, .lowSpeedSeconds = 1});
  RunUntilReported(manager, {&outcome});
  ASSERT_TRUE(outcome.error);
  EXPECT_NE(outcome.error->find("too slow"), std::string::npos) << *outcome.error;
}

// Two servers, one plain and one over TLS, that each answer "/to-plain" and "/to-tls" with a
// redirect to the other's (or their own) "/new".
class RedirectingServers {
 public:
  // The handlers read plainNew_ and tlsNew_, which are set only after both servers are up; that
  // works because no request is sent before the constructor returns. They also capture `this`, so
  // the object must stay where it was built.
  RedirectingServers()
      : ca_(test::MakeTestCa("redirect test authority")),
        cert_(test::MakeServerCertificate(ca_, {"localhost"}, {"127.0.0.1"})),
        plain_([this](const LoopbackHttpServer::Request& r) { return Answer(r, "http"); }),
        tls_([this](const LoopbackHttpServer::Request& r) { return Answer(r, "https"); },
             LoopbackHttpServer::Tls{cert_.certPem + ca_.certPem, cert_.keyPem}),
        plainNew_(plain_.Url("/new")),
        tlsNew_(tls_.Url("/new")) {}

  LoopbackHttpServer& plain() { return plain_; }
  LoopbackHttpServer& tls() { return tls_; }
  // Trusts the test's own authority, so a failed https case comes from the redirect rule and not
  // from the certificate.
  std::unique_ptr<HttpBackend> Backend() const {
    return std::make_unique<CurlHttpBackend>(CurlHttpBackend::Options{.trustedCaPem = ca_.certPem});
  }
  // Read for each redirect answer, so a test can change it between requests.
  int status = 302;

 private:
  LoopbackHttpServer::Response Answer(const LoopbackHttpServer::Request& request,
                                      const std::string& scheme) {
    if (request.target == "/new") return {200, "arrived over " + scheme};
    const std::string& to = request.target == "/to-plain" ? plainNew_ : tlsNew_;
    return {
        status, "", "text/plain", LoopbackHttpServer::Response::Delivery::Send, {{"Location", to}}};
  }

  // Members are built in this order: the authority signs the certificate, the TLS server needs
  // both, and the URLs need the servers.
  test::TestCertificate ca_, cert_;
  LoopbackHttpServer plain_, tls_;
  const std::string plainNew_, tlsNew_;
};

TEST(CurlHttpBackend, GetsFollowRedirectsButNeverFromHttpsToHttp) {
  RedirectingServers servers;
  const struct {
    bool fromTls;
    const char* target;
    std::optional<std::string> body;  // nothing: refused
  } cases[] = {
      {false, "/to-plain", "arrived over http"},
      {false, "/to-tls", "arrived over https"},
      {true, "/to-tls", "arrived over https"},
      {true, "/to-plain", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fromTls ? "https " : "http ") + c.target);
    // The servers are shared by the cases and keep what they received, so the check compares with
    // the number before this one.
    const size_t plainBefore = servers.plain().Received().size();
    HttpManager manager(servers.Backend(), SteadySeconds);
    Outcome outcome;
    manager.SimpleGet((c.fromTls ? servers.tls() : servers.plain()).Url(c.target), Into(outcome));
    RunUntilReported(manager, {&outcome});
    if (c.body) {
      EXPECT_EQ(outcome.error, std::nullopt);
      EXPECT_EQ(outcome.body, *c.body);
    } else {
      EXPECT_TRUE(outcome.error);
      // The refusal has to come before the second request goes out; an error after asking the
      // plain server would already have sent that request unencrypted.
      EXPECT_EQ(servers.plain().Received().size(), plainBefore) << "the plain server was asked";
    }
  }
}

TEST(CurlHttpBackend, ARedirectedPostFailsAndSendsNothingOnward) {
  // Following would send the body again somewhere else, or (301 to 303) as a GET without it,
  // whose answer would then pass for the answer to the POST.
  RedirectingServers servers;
  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    servers.status = status;
    const size_t before = servers.plain().Received().size();
    HttpManager manager(servers.Backend(), SteadySeconds);
    Outcome outcome;
    // The redirect stays on plain http, which a GET may follow, so the failure here comes from the
    // method alone.
    manager.Send({HttpMethod::kPost, servers.plain().Url("/to-plain"), {}, "batch"}, Into(outcome),
                 {}, 20);
    RunUntilReported(manager, {&outcome});
    EXPECT_EQ(outcome.error, "HTTP " + std::to_string(status));
    const auto received = servers.plain().Received();
    // One more request than before: the POST itself and no second one to /new, which the same
    // server would have recorded.
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back().method, "POST");
    EXPECT_EQ(received.back().body, "batch");
  }
}

}  // namespace
}  // namespace xq
