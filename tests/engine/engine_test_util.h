#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/book.h"
#include "engine/iccs.h"
#include "engine/position.h"

namespace engine::test {

inline constexpr std::string_view kStart = CChessPosition::START_FEN;

inline CChessPosition FromFen(std::string_view fen) {
  CChessPosition pos;
  pos.ParseFen(fen);
  return pos;
}

// Plays moves written like "b0c2 b9c7"; false at the first one that is not legal.
inline bool Play(CChessPosition& pos, std::string_view moves) {
  std::istringstream in{std::string(moves)};
  std::string text;
  while (in >> text) {
    const int mv = IccsToMove(text);
    if (!pos.legalMove(mv) || !pos.makeMove(mv)) return false;
  }
  return true;
}

// Gives the book a text for the lifetime of the guard, then no book again.
class BookText {
 public:
  explicit BookText(std::string text) {
    CChessBook::SetSource([text = std::move(text)] { return std::optional<std::string>(text); });
  }
  ~BookText() { CChessBook::SetSource(nullptr); }
  BookText(const BookText&) = delete;
  BookText& operator=(const BookText&) = delete;
};

// Everything a move could change, for before/after comparisons.
struct Snapshot {
  explicit Snapshot(const CChessPosition& p)
      : fen(p.GenerateFen()),
        key(p.zobristKey),
        lock(p.zobristLock),
        white(p.vlWhite),
        black(p.vlBlack),
        distance(p.distance),
        mvs(p.mvList),
        pcs(p.pcList),
        keys(p.keyList),
        chks(p.chkList) {}
  bool operator==(const Snapshot&) const = default;

  std::string fen;
  std::int32_t key, lock;
  int white, black, distance;
  std::vector<int> mvs, pcs;
  std::vector<std::int32_t> keys;
  std::vector<std::uint8_t> chks;
};

}  // namespace engine::test
