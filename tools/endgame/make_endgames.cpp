// make-endgames: writes the packaged endgame puzzles, or checks a folder of them.
//   make-endgames generate [--seed N] [--chapters K] [--from C] [--threads T] DIR
// --from C keeps the chapters before C that DIR already holds and writes C onwards.
//   make-endgames check [--prove N] DIR
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/endgame/puzzle_check.h"
#include "tools/endgame/puzzle_files.h"
#include "tools/endgame/puzzle_generator.h"

namespace {

// Written to index.json as they stand, all of them even when --chapters asks for fewer. Their
// number has to equal kChapterCount, because the check compares the two, and a name must not
// contain a double quote, since IndexJson does not escape it.
const std::vector<std::string> kChapterNames{"初出茅庐", "小试牛刀", "渐入佳境", "运筹帷幄",
                                             "步步为营", "出神入化", "登峰造极"};

// Returns 2 for main to exit with, so a script can tell a wrong call from the 1 of a failed run.
int Usage() {
  std::cerr
      << "usage: make-endgames generate [--seed N] [--chapters K] [--from C] [--threads T] DIR\n"
         "       make-endgames check [--prove N] DIR\n";
  return 2;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  // A failed open leaves the stream in a failed state, where the write below does nothing, so the
  // test at the end reports that case too.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the index first, then gathers the positions of the chapters to keep, then makes and
// writes the rest in order. Returns the exit code.
int Generate(std::uint64_t seed, int from, int chapters, int threads,
             const std::filesystem::path& dir) {
  std::error_code ec;
  // The error is not looked at here: without the folder, writing index.json fails and is reported
  // there.
  std::filesystem::create_directories(dir, ec);
  if (!WriteFile(dir / "index.json", endgame::IndexJson(kChapterNames))) {
    std::cerr << "make-endgames: cannot write " << (dir / "index.json").string() << "\n";
    return 1;
  }
  // Positions used so far, shared by all chapters. With --from 3, those of 1.json and 2.json are
  // loaded first, and GenerateChapter adds its own, so no later chapter repeats one.
  std::set<std::string> taken;
  for (int chapter = 1; chapter < from; ++chapter) {
    try {
      for (const auto& level :
           endgame::ReadChapter(ReadFile(dir / (std::to_string(chapter) + ".json")))) {
        taken.insert(level.fen);
      }
    } catch (const std::exception& e) {
      std::cerr << "make-endgames: chapter " << chapter << ": " << e.what() << "\n";
      return 1;
    }
  }
  for (int chapter = from; chapter <= chapters; ++chapter) {
    const auto levels = endgame::GenerateChapter(
        seed, chapter, taken, threads, [chapter](int level, int moves, std::uint64_t candidates) {
          std::cerr << "chapter " << chapter << " level " << level << " (mate in " << moves
                    << "): " << candidates << " candidates\n";
        });
    const auto path = dir / (std::to_string(chapter) + ".json");
    // Written as soon as it is ready, so a run stopped during chapter 5 leaves 1 to 4 on disk and
    // can go on with --from 5.
    if (!WriteFile(path, endgame::ChapterJson(levels))) {
      std::cerr << "make-endgames: cannot write " << path.string() << "\n";
      return 1;
    }
    std::cout << "chapter " << chapter << ": " << levels.size() << " levels\n" << std::flush;
  }
  return 0;
}

int Check(int prove, const std::string& dir) {
  const auto problems = endgame::CheckPuzzleFolder(dir, prove);
  for (const auto& problem : problems) std::cerr << problem << "\n";
  if (!problems.empty()) return 1;
  std::cout << "puzzles ok\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  std::uint64_t seed = endgame::kCommittedSeed;
  int chapters = endgame::kChapterCount;
  // hardware_concurrency may give 0 when the count is unknown, and 1 / 2 is 0 as well; both become
  // one thread. Eight give four.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
  int prove = 0;
  int from = 1;
  std::string dir;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // An option in last place has no value, so it matches no branch that needs one and ends in
    // Usage, as a second DIR does.
    const bool hasValue = i + 1 < args.size();
    // stoi and stoull throw on text that does not start with a number and on values out of range.
    try {
      if (args[i] == "--seed" && hasValue) {
        seed = std::stoull(args[++i]);
      } else if (args[i] == "--chapters" && hasValue) {
        chapters = std::stoi(args[++i]);
      } else if (args[i] == "--from" && hasValue) {
        from = std::stoi(args[++i]);
      } else if (args[i] == "--threads" && hasValue) {
        threads = std::stoi(args[++i]);
      } else if (args[i] == "--prove" && hasValue) {
        prove = std::stoi(args[++i]);
      } else if (dir.empty() && args[i].rfind("--", 0) != 0) {
        dir = args[i];
      } else {
        return Usage();
      }
    } catch (const std::exception&) {
      return Usage();
    }
  }
  if (dir.empty() || chapters < 1 || chapters > endgame::kChapterCount) return Usage();
  if (command == "generate") {
    // The range from..chapters must hold at least one chapter; --from 4 --chapters 3 is refused.
    if (from < 1 || from > chapters) return Usage();
    return Generate(seed, from, chapters, threads, dir);
  }
  if (command == "check") return Check(prove, dir);
  return Usage();
}
