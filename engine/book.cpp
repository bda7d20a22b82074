/*
 * Picks opening moves from a table of rows keyed by a position's lock. The table is shared by the
 * whole process: SetSource says where its text comes from, and the first BOOK_DAT() call loads it
 * through Init and Parse. bookMove searches for the position, then for its mirror image, and draws
 * one legal move by weight; 0 means the book has none.
 */
#include "engine/book.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/chess_util.h"
#include "engine/engine_log.h"
#include "engine/position.h"
#include "engine/random_source.h"

namespace engine {

namespace {

struct BookState {
  CChessBook::Source source;
  std::vector<BookRow> rows;
  bool loaded = false;
};

BookState& State() {
  static BookState state;
  return state;
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool ParseField(std::string_view text, int& out) {
  text = Trim(text);
  // std::from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Requiring ptr == end refuses trailing characters such as "12x"; a value too large for int
  // shows up in ec.
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

void CChessBook::SetSource(Source source) {
  BookState& state = State();
  state.source = std::move(source);
  state.rows.clear();
  state.loaded = false;
}

CChessBook::Source CChessBook::FileSource(std::string path) {
  return [path = std::move(path)]() -> std::optional<std::string> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

std::optional<std::vector<BookRow>> CChessBook::Parse(std::string_view text, std::string* error) {
  std::vector<int> fields;
  std::size_t start = 0;
  // `<=` makes a trailing comma count as one more, empty field, so "1,2,3," fails at field 4.
  // Without a further comma, start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    int value = 0;
    if (!ParseField(text.substr(start, comma - start), value)) {
      if (error != nullptr)
        *error = "field " + std::to_string(fields.size() + 1) + " is not an integer";
      return std::nullopt;
    }
    fields.push_back(value);
    start = comma + 1;
  }
  // Integer division drops an incomplete last row: 7 fields give 2 rows.
  std::vector<BookRow> rows(fields.size() / 3);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rows[k] = {fields[3 * k], fields[3 * k + 1], fields[3 * k + 2]};
  }
  // Lookups binary-search the locks; rows of one position keep their order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const BookRow& a, const BookRow& b) { return a.lock < b.lock; });
  return rows;
}

void CChessBook::Init() {
  BookState& state = State();
  if (state.loaded) return;
  // Set before the load is tried, so a failure is logged once and not repeated at each lookup;
  // SetSource clears it.
  state.loaded = true;
  if (!state.source) return;
  const std::optional<std::string> text = state.source();
  std::string problem;
  if (!text) {
    problem = "the asset is missing";
  } else if (Trim(*text).empty()) {
    problem = "the asset is empty";
  } else if (auto rows = Parse(*text, &problem)) {
    state.rows = std::move(*rows);
    if (state.rows.empty()) problem = "the asset holds no complete row";
  }
  if (!problem.empty()) EngineLog("opening book not loaded, " + problem + "; playing without it");
}

const std::vector<BookRow>& CChessBook::BOOK_DAT() {
  Init();
  return State().rows;
}

// Needs rows sorted by lock. Returns any one of several equal rows, or -1, so bookMove steps back
// to the first.
int CChessPosition::binarySearch(const std::vector<BookRow>& vlss, int vl) {
  int lo = 0;
  int hi = static_cast<int>(vlss.size()) - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (vlss[mid].lock < vl) {
      lo = mid + 1;
    } else if (vlss[mid].lock > vl) {
      hi = mid - 1;
    } else {
      return mid;
    }
  }
  return -1;
}

int CChessPosition::bookMove(RandomSource& random) const {
  const std::vector<BookRow>& book = CChessBook::BOOK_DAT();
  if (book.empty()) return 0;
  int lock = zobristLock;
  bool mirrored = false;
  int i = binarySearch(book, lock);
  if (i < 0) {
    // The mirrored position has the same moves with the sides swapped, so its rows serve too, once
    // each move is mirrored back.
    lock = mirror().zobristLock;
    i = binarySearch(book, lock);
    if (i < 0) return 0;
    mirrored = true;
  }
  while (i > 0 && book[i - 1].lock == lock) --i;

  struct Candidate {
    int mv;
    int weight;
  };
  std::vector<Candidate> candidates;
  // 64 bits, since a few large int weights could overflow an int.
  std::int64_t sum = 0;
  for (std::size_t k = i; k < book.size() && book[k].lock == lock; ++k) {
    const int mv = mirrored ? CChessUtil::MIRROR_MOVE(book[k].mv) : book[k].mv;
    // A negative weight would unbalance the draw; such a row is never picked, like weight 0.
    if (book[k].weight <= 0 || !legalMove(mv)) continue;
    candidates.push_back({mv, book[k].weight});
    sum += book[k].weight;
  }
  if (sum == 0) return 0;
  // With weights 10 and 30, a draw of 0 to 9 takes the first move and 10 to 39 the second: 10 - 10
  // = 0 is not negative, 0 - 30 is.
  std::int64_t r = random.Range(0, sum);
  for (const Candidate& c : candidates) {
    r -= c.weight;
    if (r < 0) return c.mv;
  }
  // Reached only if the draw was not below the sum.
  return candidates.back().mv;
}

}  // namespace engine
