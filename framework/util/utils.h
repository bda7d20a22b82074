#pragma once
// Small shared helpers: numerals and titles in the player's language, splitting of the tuning
// table's lists, weighted random picks and short number texts.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/random.h"

namespace xq {

// An entry of a weighted random pick.
class IRandomItem {
 public:
  virtual ~IRandomItem() = default;
  virtual int Weight() const = 0;
};

class Utils {
 public:
  // The numeral of n in the player's language for 0 to 10 (the texts "UI_UTILS" and
  // "UI_UTILS_1" to "UI_UTILS_10"); n in digits otherwise.
  static std::string GetChineseNumber(int n);
  // The localized "SeasonTitle" of season `cur`: its number as a numeral in Chinese, in
  // digits in every other language.
  static std::string SeasonTitle(int cur);

  // Splits `str` on `splitChar`, keeping empty pieces, and converts each piece in order. What
  // the converter throws (a piece that is not a number) reaches the caller.
  template <class F>
  static auto Str2Arr(std::string_view str, F&& func, char splitChar) {
    using T = std::decay_t<decltype(func(std::string_view{}))>;
    std::vector<T> out;
    size_t start = 0;
    while (true) {
      const size_t end = str.find(splitChar, start);
      out.push_back(func(str.substr(start, end == std::string_view::npos ? end : end - start)));
      if (end == std::string_view::npos) return out;
      start = end + 1;
    }
  }
  // The converter of the tuning table's integer lists: a whole decimal number, blanks around
  // it allowed; std::invalid_argument for anything else (an empty piece included).
  static int ParseInt(std::string_view piece);

  // `count` weighted draws with replacement; nothing when the weights add up to 0 or less.
  template <class T>
  requires std::derived_from<T, IRandomItem>
  static std::vector<const T*> RandomList(const std::vector<T>& list, int count) {
    int total = 0;
    for (const T& item : list) total += item.Weight();
    std::vector<const T*> picked;
    if (total <= 0) return picked;
    for (int i = 0; i < count; ++i) {
      int draw = rt::Random::Range(0, total);
      for (const T& item : list) {
        draw -= item.Weight();
        if (draw < 0) {
          picked.push_back(&item);
          break;
        }
      }
    }
    return picked;
  }
  // True with probability `value` (a draw between 0 and 1 below it).
  static bool GetRandom(float value);
  // True when the device reports any network reachability.
  static bool NetIsConnect();

  // A decimal number shortened after three digits: "1234" gives "1.23a", "1234567" "1.23b"
  // (a letter per further group of three digits). Shorter numbers are returned as they are.
  static std::string FormatBigInt(std::string_view digits);
  static std::string FormatBigInt(int64_t n) { return FormatBigInt(std::to_string(n)); }
  // The lower-case letter number `num` of the alphabet (1 gives 'a').
  static char GetA_Z(int num) { return static_cast<char>(num + 96); }
};

}  // namespace xq
