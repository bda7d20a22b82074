#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One book move: the lock of the position it is played in, the move, and its weight.
struct BookRow {
  int lock = 0;
  int mv = 0;
  int weight = 0;
};

// The opening book: rows sorted by lock (signed), read once from the "book_data" text asset
// (decimal integers separated by commas, three to a row). Until a source is set the book is
// empty; a source that finds no asset, or an asset that is empty or holds a field that is not
// a 32-bit integer, gives an empty book and one log line.
class CChessBook {
 public:
  // Returns the asset's text, or nothing when there is no such asset.
  using Source = std::function<std::optional<std::string>()>;

  // Points the book at its asset; the next Init() loads from there.
  static void SetSource(Source source);
  // A source reading one file.
  static Source FileSource(std::string path);

  static void Init();
  static const std::vector<BookRow>& BOOK_DAT();

  // The rows of an asset's text, sorted by lock; nothing when a field is not an integer.
  static std::optional<std::vector<BookRow>> Parse(std::string_view text, std::string* error);
};

}  // namespace engine
