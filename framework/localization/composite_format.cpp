/*
 * Fills numbered places in a text with arguments and checks such texts without arguments. Both
 * uses share WalkComposite, one left-to-right scan that parses places with ParseItem and hands the
 * pieces to two callbacks. FormatComposite's callbacks append to its output, which is dropped if
 * the walk fails at any point; those of IsWellFormedComposite discard everything.
 */
#include "framework/localization/composite_format.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "framework/json/utf8.h"

namespace xq {

std::optional<std::string> FormatArg::Write(std::string_view format) const {
  if (const auto* text = std::get_if<std::string>(&value_)) return *text;
  if (const auto* flag = std::get_if<bool>(&value_)) return std::string(*flag ? "True" : "False");
  // Only NumberArg is left here; a further alternative in the variant needs its own branch above,
  // or this get throws.
  return FormatNumber(std::get<NumberArg>(value_), format);
}

namespace {

struct FormatItem {
  size_t index = 0;
  int alignment = 0;
  std::string_view format;
};

// Reads "index[,alignment][:format]" (the text between the braces).
std::optional<FormatItem> ParseItem(std::string_view item) {
  FormatItem parsed;
  // The colon is split off first, so that a comma in the format, as in "0:#,##0.0", is not taken
  // for an alignment.
  if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
    parsed.format = item.substr(colon + 1);
    item = item.substr(0, colon);
  }
  if (const size_t comma = item.find(','); comma != std::string_view::npos) {
    std::string_view width = item.substr(comma + 1);
    while (!width.empty() && width.front() == ' ') width.remove_prefix(1);
    const auto [end, error] =
        std::from_chars(width.data(), width.data() + width.size(), parsed.alignment);
    // The width must be one whole integer: " -8" passes, while "+8", "8 " and an empty width fail.
    if (width.empty() || error != std::errc() || end != width.data() + width.size() ||
        std::abs(parsed.alignment) > 1000) {
      return std::nullopt;
    }
    item = item.substr(0, comma);
  }
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  // The index is unsigned, so a minus sign fails, as does a leading blank.
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), parsed.index);
  if (item.empty() || error != std::errc() || end != item.data() + item.size()) return std::nullopt;
  return parsed;
}

// Walks the text, handing literal text to `literal` and each place to `place`; false for a
// stray brace, a malformed place or a place that `place` refuses.
template <class Literal, class Place>
bool WalkComposite(std::string_view text, Literal&& literal, Place&& place) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Pairs are taken from the left: "{{{0}}}" with the argument 7 gives "{7}".
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if (c == '}') {
      if (!doubled) return false;
      literal(std::string_view("}"));
      i += 2;
    } else if (c != '{') {
      const size_t next = std::min(text.find_first_of("{}", i), text.size());
      literal(text.substr(i, next - i));
      i = next;
    } else if (doubled) {
      literal(std::string_view("{"));
      i += 2;
    } else {
      // The first closing brace ends the place, so a format cannot contain one.
      const size_t close = text.find('}', i);
      if (close == std::string_view::npos) return false;
      const auto item = ParseItem(text.substr(i + 1, close - i - 1));
      if (!item || !place(*item)) return false;
      i = close + 1;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view text, std::span<const FormatArg> args) {
  std::string out;
  const bool ok = WalkComposite(
      text, [&](std::string_view run) { out += run; },
      [&](const FormatItem& item) {
        if (item.index >= args.size()) return false;
        auto written = args[item.index].Write(item.format);
        if (!written) return false;
        const size_t width = static_cast<size_t>(std::abs(item.alignment));
        // Width counts code points, not bytes: two Chinese characters (six bytes) at alignment 5
        // get three blanks in front, at -5 three behind. A longer text is kept whole.
        const size_t length = utf8::DecodeText(*written).size();
        if (length < width)
          written->insert(item.alignment > 0 ? 0 : written->size(), width - length, ' ');
        out += *written;
        return true;
      });
  if (!ok) return std::nullopt;
  return out;
}

bool IsWellFormedComposite(std::string_view text) {
  // Passing here does not ensure that FormatComposite succeeds: an index beyond its arguments or a
  // format the number refuses still fails there.
  return WalkComposite(
      text, [](std::string_view) {}, [](const FormatItem&) { return true; });
}

}  // namespace xq
