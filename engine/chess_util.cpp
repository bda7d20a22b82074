#include "engine/chess_util.h"

#include <charconv>

namespace engine {

namespace {

// One half of a move text: a decimal number whose tens digit is the file and units digit the
// row; -1 when it is not one.
int ParseSquare(std::string_view text) {
  int n = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end || n < 0 || n > 89) return -1;
  return 0x33 + n / 10 + 16 * (n % 10);
}

}  // namespace

int CChessUtil::ConvertMV(std::string_view mvStr) {
  const auto dash = mvStr.find('-');
  if (dash == std::string_view::npos) return 0;
  const int src = ParseSquare(mvStr.substr(0, dash));
  const int dst = ParseSquare(mvStr.substr(dash + 1));
  if (src < 0 || dst < 0) return 0;
  return MOVE(src, dst);
}

}  // namespace engine
