// Engine benchmarks whose one-line outputs other scripts read:
//   engine_bench perft "<FEN>" <depth>            nodes=<N> ms=<T> nps=<R>
//   engine_bench search "<FEN>" <millis> [depth]  move=<iccs> score=<s> depth=<d> nodes=<n> ms=<t>
//   nps=<r>
// The search runs without the opening book, so that it always searches.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bench/perft.h"
#include "engine/iccs.h"
#include "engine/position.h"
#include "engine/search.h"

namespace {

// Runs one node-counting or search job given on the command line and prints its figures as a
// single line on stdout. main checks the argument count and the numbers before a position is set
// up, then passes control to RunPerft or RunSearch, which share Measure for the timing. A rejected
// command line ends in Usage instead, with its text on stderr and exit code 2, so a script reading
// stdout gets no usage text.
constexpr int kDefaultSearchDepth = 64;

// The whole text must be a number, so "12x" fails even though out already holds 12 by then. A
// value below lo also fails with out overwritten, so callers must drop out on false.
bool ParseInt(std::string_view text, int lo, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && out >= lo;
}

int Usage() {
  std::fprintf(stderr,
               "usage: engine_bench perft \"<FEN>\" <depth>\n"
               "       engine_bench search \"<FEN>\" <millis> [depth]\n");
  return 2;
}

using Clock = std::chrono::steady_clock;

struct Timing {
  std::int64_t ms;
  std::int64_t nps;
};

Timing Measure(Clock::time_point start, std::uint64_t nodes) {
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  // A run shorter than a microsecond counts as one, which avoids dividing by zero. With 5000 nodes
  // in 2500 us, ms truncates to 2 while nps still comes from the microseconds: 2000000.
  const auto safeUs = us > 0 ? us : 1;
  return {us / 1000, static_cast<std::int64_t>(static_cast<double>(nodes) * 1e6 /
                                               static_cast<double>(safeUs))};
}

int RunPerft(std::string_view fen, int depth) {
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  const auto start = Clock::now();
  const std::uint64_t nodes = engine::Perft(pos, depth);
  const Timing t = Measure(start, nodes);
  std::printf("nodes=%llu ms=%lld nps=%lld\n", static_cast<unsigned long long>(nodes),
              static_cast<long long>(t.ms), static_cast<long long>(t.nps));
  return 0;
}

int RunSearch(std::string_view fen, int millis, int depth) {
  engine::CChessPosition pos;
  pos.ParseFen(fen);
  // Built before the clock starts, so its setup is not part of the reported time.
  engine::CChessSearch search(pos, 16);
  const auto start = Clock::now();
  const int mv = search.searchMain(depth, millis);
  const Timing t = Measure(start, static_cast<std::uint64_t>(search.allNodes));
  std::printf("move=%s score=%d depth=%d nodes=%lld ms=%lld nps=%lld\n",
              engine::MoveToIccs(mv).c_str(), search.vlResult, search.depthResult,
              static_cast<long long>(search.allNodes), static_cast<long long>(t.ms),
              static_cast<long long>(t.nps));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string_view command = argv[1];
  const std::string_view fen = argv[2];
  int number = 0;
  if (command == "perft" && argc == 4 && ParseInt(argv[3], 0, number)) return RunPerft(fen, number);
  if (command == "search" && (argc == 4 || argc == 5) && ParseInt(argv[3], 0, number)) {
    int depth = kDefaultSearchDepth;
    // A depth that is given must be at least 1, whereas millis may be 0.
    if (argc == 5 && !ParseInt(argv[4], 1, depth)) return Usage();
    return RunSearch(fen, number, depth);
  }
  return Usage();
}
