/*
 * Drives HttpManager by hand: a fake backend holds each transfer until a test finishes it, `now`
 * is the clock, and the callbacks come out of Update(). The checks cover when a time-out fires,
 * the order of outcome and progress, requests started or exceptions thrown inside callbacks, what
 * is sent, and cancelling on destruction. The recording callbacks write to one event list, so
 * their order across requests can be compared in one go.
 */
#include "framework/http/http_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/http/fake_http_backend.h"

namespace xq {
namespace {

using test::FakeHttpBackend;

class HttpManagerTest : public ::testing::Test {
 protected:
  HttpManagerTest() {
    auto backend = std::make_unique<FakeHttpBackend>();
    // Keeps a view of the backend before ownership moves to the manager; it dangles once the
    // manager is destroyed.
    fake = backend.get();
    manager = std::make_unique<HttpManager>(std::move(backend), [this] { return now; });
  }

  // Records the callbacks of one request as "done:<error or ok>" and "progress:<value>".
  HttpManager::OnHttpResponse RecordDone(const std::string& tag) {
    return [this, tag](const std::optional<std::string>& error, const HttpTransfer& www) {
      events.push_back(tag + " done:" + (error ? *error : "ok:" + www.Body()));
    };
  }
  HttpManager::OnProgress RecordProgress(const std::string& tag) {
    return [this, tag](float p) {
      // Keeps three characters, so 0.5 is recorded as "0.5" and not "0.500000".
      events.push_back(tag + " progress:" + std::to_string(p).substr(0, 3));
    };
  }

  double now = 0;
  FakeHttpBackend* fake = nullptr;
  std::unique_ptr<HttpManager> manager;
  std::vector<std::string> events;
};

TEST_F(HttpManagerTest, TimeOutFiresInTheFirstFrameAtOrAfterItsAge) {
  struct Case {
    double startAt;
    float timeOut;
    double firesAt;  // -1: never
  };
  // A time-out of 0 or less never fires. The second case starts at 10 and fires at 25, its age
  // then being 15; the last is due at 0.5, but the next frame is at 10, so it fires there.
  const Case cases[] = {{0, 20, 20}, {10, 15, 25}, {0, 0, -1}, {0, -1, -1}, {0, 0.5f, 10}};
  const double frames[] = {0, 10, 19.99, 20, 25, 25.5, 1000};
  for (const Case& c : cases) {
    events.clear();
    bool started = false;
    double firedAt = -1;
    bool progressAfterTimeOut = false;  // a timed-out request gives its progress too, that frame
    std::optional<std::string> firstError;
    for (const double frame : frames) {
      now = frame;
      if (!started && frame >= c.startAt) {
        manager->Get(
            "http://x/",
            [&](const std::optional<std::string>& error, const HttpTransfer&) {
              firstError = error;
              firedAt = now;
            },
            [&](float) { progressAfterTimeOut = progressAfterTimeOut || firedAt == now; },
            c.timeOut);
        started = true;
      }
      manager->Update();
    }
    EXPECT_EQ(firedAt, c.firesAt) << "start " << c.startAt << " time-out " << c.timeOut;
    if (c.firesAt >= 0) {
      EXPECT_EQ(firstError, std::string(HttpManager::TIMEOUT_ERROR));
      EXPECT_TRUE(progressAfterTimeOut);
      EXPECT_TRUE(fake->Last().cancelled);  // the transfer is dropped, not left running
      EXPECT_EQ(manager->PendingCount(), 0u);
    } else {
      EXPECT_EQ(manager->PendingCount(), 1u);
      // Ends the request while this case's locals still exist; left pending, its callbacks would
      // later write to variables that are gone.
      fake->Last().Succeed("");
      manager->Update();
    }
  }
}

TEST_F(HttpManagerTest, ReportsOutcomeOnceThenProgress) {
  manager->Get("http://x/a", RecordDone("a"), RecordProgress("a"), 20);
  manager->Get("http://x/b", RecordDone("b"), RecordProgress("b"), 20);
  manager->Get("http://x/c", RecordDone("c"), nullptr, 20);
  fake->exchanges[0]->progress = 0.5f;
  // Unfinished requests report progress only, and c, which has no progress callback, adds nothing.
  manager->Update();
  EXPECT_EQ(events, (std::vector<std::string>{"a progress:0.5", "b progress:0.0"}));

  events.clear();
  fake->exchanges[0]->Succeed("body-a");
  fake->exchanges[1]->Fail("Couldn't connect to server");
  fake->exchanges[2]->Succeed("body-c");
  // Each request gives its outcome first; a and b then report a last progress of 1.0, even though
  // b failed.
  manager->Update();
  EXPECT_EQ(events, (std::vector<std::string>{"a done:ok:body-a", "a progress:1.0",
                                              "b done:Couldn't connect to server", "b progress:1.0",
                                              "c done:ok:body-c"}));
  events.clear();
  manager->Update();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(manager->PendingCount(), 0u);
}

TEST_F(HttpManagerTest, RequestStartedFromACallbackIsPolledInTheSameFrame) {
  // The responder supplies the reply itself, so the second request can complete within the
  // Update() that is already running.
  fake->SetResponder([](const HttpRequestData& request) {
    return std::optional<FakeHttpBackend::Reply>(FakeHttpBackend::Reply{request.url, ""});
  });
  manager->SimpleGet("http://x/first", [&](const std::optional<std::string>&, const HttpTransfer&) {
    events.push_back("first");
    manager->SimpleGet("http://x/second", RecordDone("second"));
  });
  manager->Update();
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second done:ok:http://x/second"}));
}

TEST_F(HttpManagerTest, ThrowingCallbackDoesNotStopTheOthers) {
  // Both callbacks of the first request throw, one a standard exception and one a plain int, so
  // catching std::exception alone wouldn't pass.
  manager->SimpleGet(
      "http://x/1",
      [](const std::optional<std::string>&, const HttpTransfer&) {
        throw std::runtime_error("boom");
      },
      [](float) { throw 42; });
  manager->SimpleGet("http://x/2", RecordDone("2"), RecordProgress("2"));
  fake->exchanges[0]->Succeed("");
  fake->exchanges[1]->Succeed("two");
  manager->Update();
  EXPECT_EQ(events, (std::vector<std::string>{"2 done:ok:two", "2 progress:1.0"}));
  // The throwing request counts as finished too and doesn't stay in the pending list.
  EXPECT_EQ(manager->PendingCount(), 0u);
}

TEST_F(HttpManagerTest, PostSendsTheEncodedFormAndSendPassesHeadersAndBody) {
  HttpForm form;
  form.AddField("user", "a b");
  manager->SimplePost("http://x/login", form, nullptr);
  const HttpRequestData& post = fake->Last().request;
  EXPECT_EQ(post.method, HttpMethod::kPost);
  EXPECT_EQ(post.body, "user=a+b");
  EXPECT_EQ(post.headers, (HttpHeaders{{"Content-Type", "application/x-www-form-urlencoded"}}));

  // The explicit length keeps the zero byte in the body; a plain literal would be cut off after
  // one byte. The form's Content-Type doesn't appear here, since Send passes on just the given
  // headers.
  manager->Send({HttpMethod::kPost,
                 "http://x/api",
                 {{"Content-Encoding", "deflate"}},
                 std::string("\x78\0", 2)},
                nullptr, nullptr, -1);
  EXPECT_EQ(fake->Last().request.body, std::string("\x78\0", 2));
  EXPECT_EQ(fake->Last().request.headers, (HttpHeaders{{"Content-Encoding", "deflate"}}));

  manager->SimpleGet("http://x/get", nullptr);
  EXPECT_EQ(fake->Last().request.method, HttpMethod::kGet);
  EXPECT_TRUE(fake->Last().request.body.empty());
}

TEST_F(HttpManagerTest, DestroyingTheManagerCancelsPendingTransfers) {
  manager->SimpleGet("http://x/", nullptr);
  // Holds on to the exchange, as the fake backend is destroyed together with the manager.
  auto exchange = fake->exchanges[0];
  manager.reset();
  EXPECT_TRUE(exchange->cancelled);
}

}  // namespace
}  // namespace xq
