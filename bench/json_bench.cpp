// Parse and write throughput of the JSON model on an RPC-like payload and a table-database
// file, against RapidJSON (DOM) and nlohmann-json in the same run. Goals: parse at least
// 0.5x RapidJSON and 2x nlohmann-json, write at least 1x nlohmann-json.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "framework/tabledb/json_lite_db.h"

namespace {

// Builds two JSON texts from seeded random numbers, then times three libraries parsing and writing
// them. The benchmarks fetch their text through Payload, which shares one copy of each, and report
// throughput through Count; the memory measurement builds a larger text of its own. main has the
// payloads built before anything is timed and passes the results to RatioReporter. The reporter
// files times under benchmark names, and PrintRatios looks them up again, so function names and
// argument labels must match its strings.
const char* const kNames[] = {"棋圣",     "楚河汉界", "将帅无双", "飞象过河", "马踏连营",
                              "炮打翻山", "车行直道", "小兵过河", "象棋高手", "Player"};

std::string Pick(std::mt19937& rng) {
  return kNames[rng() % std::size(kNames)];
}

// Draws from the caller's generator, so adding or removing a draw here changes all the values that
// follow in the payload.
xq::JObjectPtr Player(std::mt19937& rng) {
  auto p = xq::JObject::New();
  p->Add("id", static_cast<int64_t>(100000000 + rng() % 900000000));
  p->Add("name", Pick(rng) + std::to_string(rng() % 1000));
  p->Add("avatar", "https://cdn.example/avatar/" + std::to_string(rng() % 5000) + ".png");
  p->Add("rScore", static_cast<int>(1000 + rng() % 2000));
  p->Add("nScore", static_cast<int>(rng() % 5000));
  // The product reaches 4294967295000, so it needs the 64-bit type.
  p->Add("coin", static_cast<int64_t>(rng()) * 1000);
  p->Add("winRate", static_cast<float>(rng() % 10000) / 100.0f);
  p->Add("vip", rng() % 2 == 0);
  p->Add("title", "称号：" + Pick(rng));
  return p;
}

// About `bytes` of the kind of reply the game server sends: players and game records.
std::string RpcPayload(size_t bytes) {
  // The fixed seed gives repeated runs of one build the same text, which keeps their timings
  // comparable.
  std::mt19937 rng(1);
  auto players = xq::JArray::New();
  auto records = xq::JArray::New();
  auto reply = xq::JObject::New();
  reply->Add("T", "Resp");
  reply->Add("ID", 42);
  auto body = xq::JObject::New();
  // Both arrays are attached while still empty. The loop below relies on later additions to them
  // showing up in the text of reply, or its size test would not end it.
  body->Add("players", players);
  body->Add("records", records);
  reply->Add("P", body);
  // The size is checked only between batches, so the text can exceed the requested bytes by up to
  // one batch of 50 players and 20 records.
  while (reply->ToString().size() < bytes) {
    for (int i = 0; i < 50; ++i) players->Add(Player(rng));
    for (int i = 0; i < 20; ++i) {
      auto r = xq::JObject::New();
      r->Add("rid", static_cast<int64_t>(rng()));
      r->Add("fen", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w");
      std::vector<int> moves;
      // The factor 257 repeats one byte in both halves of the number: 0x33 gives 0x3333, or 13107,
      // and the largest, 0xDC, gives 0xDCDC, or 56540.
      for (int m = 0; m < 60; ++m) moves.push_back(static_cast<int>(0x33 + rng() % 0xAA) * 257);
      r->Add("moves", moves);
      r->Add("red", Player(rng));
      r->Add("black", Player(rng));
      r->Add("result", static_cast<int>(rng() % 3));
      r->Add("time", static_cast<int64_t>(1700000000 + rng() % 10000000));
      records->Add(r);
    }
  }
  return reply->ToString();
}

// About 50 KB of "Data": a few tables with Chinese names and tuning numbers.
std::string TablePayload() {
  std::mt19937 rng(2);
  auto data = xq::JObject::New();
  int table = 0;
  while (data->ToString().size() < 50'000) {
    auto tableJson = xq::JObject::New();
    tableJson->Add("Columns", std::vector<std::string>{"ID", "Type", "Name", "Price", "Desc"});
    auto values = xq::JArray::New();
    for (int row = 0; row < 40; ++row) {
      auto cells = xq::JArray::New();
      cells->Add(row + 1);
      cells->Add(static_cast<int>(rng() % 10));
      cells->Add(Pick(rng));
      cells->Add(static_cast<float>(rng() % 1000) / 10.0f);
      cells->Add("描述：" + Pick(rng) + Pick(rng));
      values->Add(cells);
    }
    tableJson->Add("Values", values);
    // The counter gives each table a distinct key, Table0, Table1 and so on.
    data->Add("Table" + std::to_string(table++), tableJson);
  }
  return data->ToString();
}

// The first call builds both texts, whichever is asked for, and later calls return references that
// stay valid while the benchmarks run. Any value other than 0 selects the tables.
const std::string& Payload(int which) {
  static const std::string rpc = RpcPayload(1'000'000);
  static const std::string tables = TablePayload();
  return which == 0 ? rpc : tables;
}

// Writers also pass the length of the source text, not of their own output. Their rates therefore
// stay comparable when one escapes characters and produces more bytes than another.
void Count(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The parsed tree is a temporary that dies within the iteration, so releasing it is timed along
// with the parse.
void ParseOurs(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(xq::JToken::Parse(text));
  Count(state, text.size());
}

void ParseRapid(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new document each time includes its allocation and teardown in the measurement, as in the
    // other parse benchmarks.
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(doc.HasParseError());
  }
  Count(state, text.size());
}

void ParseNlohmann(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  Count(state, text.size());
}

void WriteOurs(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  // Parsed once before the loop, so only serialization is timed.
  xq::JTokenPtr tree = xq::JToken::Parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(tree->ToString());
  Count(state, text.size());
}

void WriteRapid(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  for (auto _ : state) {
    // A fresh buffer makes each iteration pay for growing its output, instead of reusing the
    // capacity left by the previous one.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
  Count(state, text.size());
}

void WriteNlohmann(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  nlohmann::json doc = nlohmann::json::parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(doc.dump());
  Count(state, text.size());
}

// nlohmann-json escaping every non-ASCII character as this client's writer does.
void WriteNlohmannAscii(benchmark::State& state) {
  const std::string& text = Payload(static_cast<int>(state.range(0)));
  nlohmann::json doc = nlohmann::json::parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(doc.dump(-1, ' ', true));
  Count(state, text.size());
}

// Takes no argument and always loads the table text. Creating the database inside the loop keeps
// one load from building on another.
void LoadTableDb(benchmark::State& state) {
  const std::string& text = Payload(1);
  for (auto _ : state) {
    xq::JsonLiteDB db;
    db.Load(text);
    benchmark::DoNotOptimize(db.Inited());
  }
  Count(state, text.size());
}

// Takes the second field of statm, the resident page count, and multiplies it by the page size:
// 25600 pages of 4096 bytes give 100 MiB. If the file cannot be opened or read, the result is 0.
double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Resident memory before a 10 MB reply is parsed, while it is held, once it is freed, and
// once the C heap has also given back its free pages: the token pool keeps a few megabytes
// for the next parse and gives the rest back. The heap is trimmed first so that the parse
// cannot hide in pages left by building the text.
void ResidentMemoryAroundATenMegabyteParse(benchmark::State& state) {
  static const std::string text = RpcPayload(10'000'000);
  double before = 0, held = 0, freed = 0, trimmed = 0;
  for (auto _ : state) {
    malloc_trim(0);
    before = ResidentMiB();
    xq::JTokenPtr doc = xq::JToken::Parse(text);
    held = ResidentMiB();
    // Drops the tree while text stays alive, so the next reading shows what releasing the tree
    // alone gave back.
    doc = nullptr;
    freed = ResidentMiB();
    malloc_trim(0);
    trimmed = ResidentMiB();
  }
  // Counters are kept sorted by name, so the leading digits list them in the order they were
  // measured.
  state.counters["1_before_MiB"] = before;
  state.counters["2_held_MiB"] = held;
  state.counters["3_freed_MiB"] = freed;
  state.counters["4_heap_trimmed_MiB"] = trimmed;
  Count(state, text.size());
}
// One iteration only: a second would start with the pool already filled by the first and overwrite
// the counters with those readings.
BENCHMARK(ResidentMemoryAroundATenMegabyteParse)->Iterations(1)->Unit(benchmark::kMillisecond);

// The label and values become the "/payload:0" and "/payload:1" name endings that PrintRatios
// rebuilds.
#define PAYLOADS ArgName("payload")->Arg(0)->Arg(1)
BENCHMARK(ParseOurs)->PAYLOADS;
BENCHMARK(ParseRapid)->PAYLOADS;
BENCHMARK(ParseNlohmann)->PAYLOADS;
BENCHMARK(WriteOurs)->PAYLOADS;
BENCHMARK(WriteRapid)->PAYLOADS;
BENCHMARK(WriteNlohmann)->PAYLOADS;
BENCHMARK(WriteNlohmannAscii)->PAYLOADS;
BENCHMARK(LoadTableDb);

// Collects each run's time so that the ratios can be printed after the table. With
// --benchmark_repetitions every library is timed by its best repetition, which steadies the
// ratios on a busy machine.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also yield aggregate rows such as mean and deviation, which are not timings of
      // a run and must stay out of the minimum.
      if (run.run_type != Run::RT_Iteration) continue;
      // emplace stores only the first time for a name; later repetitions can just lower it, so 5,
      // 4 and 6 leave 4. The time is per iteration in the benchmark's own unit, so compared
      // benchmarks must share a unit.
      auto [it, first] = times_.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
      if (!first) it->second = std::min(it->second, run.GetAdjustedRealTime());
    }
    // The base class still has to print the normal results table.
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nratios (other library's time / ours; above 1 means ours is faster)\n");
    const char* payloads[] = {"rpc 1 MB", "table db 50 KB"};
    for (int p = 0; p < 2; ++p) {
      std::string arg = "/payload:" + std::to_string(p);
      // Gives 0 when either benchmark has no recorded time, for example because a filter left it
      // out. Otherwise 2000 for theirs and 1000 for ours gives 2.00.
      auto ratio = [&](const std::string& ours, const std::string& theirs) {
        auto a = times_.find(ours + arg);
        auto b = times_.find(theirs + arg);
        return a == times_.end() || b == times_.end() ? 0.0 : b->second / a->second;
      };
      std::printf("%-15s parse vs RapidJSON %.2fx (goal 0.5)  parse vs nlohmann %.2fx (goal 2)\n",
                  payloads[p], ratio("ParseOurs", "ParseRapid"),
                  ratio("ParseOurs", "ParseNlohmann"));
      std::printf(
          "%-15s write vs nlohmann %.2fx (goal 1)  write vs nlohmann ascii %.2fx  "
          "write vs RapidJSON %.2fx\n",
          "", ratio("WriteOurs", "WriteNlohmann"), ratio("WriteOurs", "WriteNlohmannAscii"),
          ratio("WriteOurs", "WriteRapid"));
    }
  }

 private:
  // Best time by full benchmark name, such as "ParseOurs/payload:0".
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // These calls also build both texts, so that work does not fall inside the first benchmark that
  // uses them.
  std::printf("payloads: rpc %zu bytes, table db %zu bytes\n", Payload(0).size(),
              Payload(1).size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, since the reporter has no times before it.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
