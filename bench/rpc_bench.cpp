// The RPC link's speed: frames encoded and decoded per second, and requests per second with
// their round-trip latency against the scripted server on 127.0.0.1, the frame loop stepping
// at 60 frames per second and unthrottled. At 60 fps a reply should wait at most one frame
// (16.7 ms) in the link, so p99 should stay under a frame plus the loopback round trip.
// Last, the memory the link holds while a server floods it with pings and reads nothing: the
// bytes waiting to be sent are bounded, so resident memory should grow by a few MiB (the bound
// and the socket buffers), not by the flood.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/rpc/beast_web_socket.h"
#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_resp.h"
#include "core/rpc/ws_client.h"
#include "runtime/core/log.h"
#include "tests/support/ws/scripted_ws_server.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A desk reply of the size the table receives when joining.
std::string DeskAnswer() {
  std::string players;
  for (int seat = 0; seat < 2; ++seat) {
    if (seat) players += ",";
    players += R"({"uid":)" + std::to_string(100200 + seat) +
               R"(,"name":"棋手甲乙","avatar":"http://cdn.example/a.png","nScore":1520,)"
               R"("rScore":1710,"coin":123456789,"ready":true,"seat":)" +
               std::to_string(seat) + "}";
  }
  return R"({"T":"Resp","ID":4711,"P":{"desk":{"id":77,"mode":3,"coin":500,"players":[)" + players +
         R"(],"moves":[13090,12585,9010,10326],"state":2}}})";
}

void BM_EncodeRequestFrame(benchmark::State& state) {
  int id = 0;
  for (auto _ : state) {
    xq::JObjectPtr params = xq::JObject::New();
    params->Add("mv", 13090);
    params->Add("result", 0);
    params->Add("v", 2);
    auto req = std::make_shared<xq::RPCReq>(++id, "Game.AddMove", params);
    req->OnResp = [](const xq::RPCResp&) {};
    benchmark::DoNotOptimize(req->ToJson()->ToString());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeRequestFrame);

void BM_DecodeAnswerFrame(benchmark::State& state) {
  const std::string text = DeskAnswer();
  const auto req = std::make_shared<xq::RPCReq>(4711, "Desk.Join", nullptr);
  for (auto _ : state) {
    const xq::JObjectPtr frame = xq::JObject::Parse(text);
    const xq::RPCResp resp(req, frame);
    benchmark::DoNotOptimize(resp.Ret["desk"]["players"][1]["coin"]->OptLong(0));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeAnswerFrame);

// One request after another (the link keeps one in flight), each sent from the previous
// one's receiver; state.range(0) is the frame rate, 0 for an unthrottled loop.
void BM_LinkRoundTrip(benchmark::State& state) {
  rt::Log::SetSink(std::make_shared<rt::CaptureSink>());
  xq::test::ScriptedWsServer::Options options;
  options.lifetime = 600s;
  xq::test::ScriptedWsServer server(options);
  xq::test::ScriptRule desk;
  desk.result = xq::JObject::Parse(DeskAnswer())["P"];
  server.SetRule("Desk.Join", desk);

  xq::BeastWebSocketFactory factory;
  const auto start = Clock::now();
  xq::WsClient link(factory, [start] {
    return 1000 +
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  });
  link.URL = "ws://127.0.0.1:" + std::to_string(server.port()) + "/";
  link.AutoPing = true;
  link.Connect();
  while (!link.IsConnected() && Clock::now() - start < 5s) {
    link.Update();
    std::this_thread::sleep_for(1ms);
  }
  if (!link.IsConnected()) {
    state.SkipWithError("the link did not open");
    return;
  }

  const int fps = static_cast<int>(state.range(0));
  const auto frame =
      fps > 0 ? std::chrono::nanoseconds(1'000'000'000 / fps) : std::chrono::nanoseconds(0);
  std::vector<double> latenciesMs;
  Clock::time_point sentAt;
  bool waiting = false;
  const auto send = [&] {
    sentAt = Clock::now();
    waiting = true;
    link.Req("Desk.Join", nullptr, [&](const xq::RPCResp&) {
      latenciesMs.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - sentAt).count());
      waiting = false;
    });
  };

  const auto began = Clock::now();
  auto nextFrame = began;
  for (auto _ : state) {
    send();  // as game code does, within a frame
    while (waiting) {
      if (frame.count() > 0) {
        nextFrame += frame;
        std::this_thread::sleep_until(nextFrame);
      }
      link.Update();
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::sort(latenciesMs.begin(), latenciesMs.end());
  const auto at = [&](double q) {
    return latenciesMs[std::min(latenciesMs.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(latenciesMs.size())))];
  };
  state.counters["req_per_s"] = static_cast<double>(latenciesMs.size()) / seconds;
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = latenciesMs.back();
  rt::Log::SetSink(nullptr);
}
BENCHMARK(BM_LinkRoundTrip)
    ->ArgName("fps")
    ->Arg(60)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkRoundTrip)
    ->ArgName("fps")
    ->Arg(0)
    ->Iterations(20000)
    ->Unit(benchmark::kMillisecond);

// Resident memory of this process in MiB, from /proc.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// Ten seconds of 64 KiB pings, 16 a millisecond, from a server that never reads; the link
// answers each with a pong of the same size.
void BM_FloodFromAServerThatReadsNothing(benchmark::State& state) {
  const int kPingsPerMs = static_cast<int>(state.range(0));
  rt::Log::SetSink(std::make_shared<rt::CaptureSink>());
  const std::string ping = R"({"T":"Ping","P":")" + std::string(64 << 10, 'x') + R"("})";
  std::atomic<int> newest = 0;  // the connection flooded; an old one is left alone
  std::atomic<int64_t> sentBytes = 0;
  xq::test::LoopbackWsServer::Options options;
  options.reads = false;
  options.lifetime = 60s;
  xq::test::LoopbackWsServer::Handlers handlers;
  handlers.onOpen = [&](int id) { newest = id; };
  xq::test::LoopbackWsServer server(handlers, options);
  std::function<void()> flood = [&] {
    for (int i = 0; i < kPingsPerMs && newest > 0; ++i) {
      server.Send(newest, ping);
      sentBytes += static_cast<int64_t>(ping.size());
    }
    server.After(1ms, flood);
  };
  server.After(1ms, flood);

  xq::BeastWebSocketFactory factory;
  const auto start = Clock::now();
  xq::WsClient link(factory, [start] {
    return 1000 +
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  });
  link.URL = "ws://127.0.0.1:" + std::to_string(server.port()) + "/";
  int opens = 0;
  link.OnConnected = [&] { ++opens; };
  const double before = ResidentMiB();
  double peak = before;
  for (auto _ : state) {
    link.Connect();
    while (Clock::now() - start < 10s) {
      link.Update();
      peak = std::max(peak, ResidentMiB());
      std::this_thread::sleep_for(16ms);
    }
  }
  link.Close();
  server.Stop();
  state.counters["flooded_MiB"] = static_cast<double>(sentBytes) / (1 << 20);
  state.counters["rss_growth_MiB"] = peak - before;
  state.counters["redials"] = opens - 1;
  rt::Log::SetSink(nullptr);
}
BENCHMARK(BM_FloodFromAServerThatReadsNothing)
    ->ArgName("pings_per_ms")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
