/*
 * Turns an identity-card number into a birth date and decides from one whether its holder is an
 * adult. A number first passes a first-digit test and then goes by length: 18 characters must
 * carry the right check character, 15 digits have 1900 added to a two-digit year, and both end in
 * the same calendar test. The functions keep no state, and the current day comes in as an
 * argument.
 */
#include "server/account/id_card.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <tuple>

namespace xq::server {
namespace {

// Empty text passes too, so the callers fix the length first.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs digits only, and few enough for an int; the callers pass two or four after AllDigits.
int Number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Needs 17 digits, since neither length nor content is tested here. The weighted sum modulo 11
// picks the character: "1" followed by sixteen zeros sums to 7, and position 7 of kCheck is '5'.
char CheckCharacter(std::string_view first17) {
  static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5,  8, 4, 2, 1, 6,
                                                   3, 7, 9,  10, 5, 8, 4, 2};
  static constexpr std::string_view kCheck = "10X98765432";
  int sum = 0;
  for (size_t i = 0; i < kWeights.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
  return kCheck[static_cast<size_t>(sum % 11)];
}

std::optional<BirthDate> CalendarDate(int year, int month, int day, const ChinaTime& today) {
  const std::chrono::year_month_day date(std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day)));
  if (!date.ok() || year < 1800) return std::nullopt;
  // Tuples compare year, then month, then day, so a birth date equal to today is still accepted.
  if (std::tuple(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) >
      std::tuple(today.year, today.month, today.day))
    return std::nullopt;
  return BirthDate{year, static_cast<unsigned>(month), static_cast<unsigned>(day)};
}

}  // namespace

std::string BirthDate::ToText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
  return text;
}

std::optional<BirthDate> BirthDate::FromText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !AllDigits(text.substr(0, 4)) ||
      !AllDigits(text.substr(5, 2)) || !AllDigits(text.substr(8, 2)))
    return std::nullopt;
  // The lengths and digits are known by now, so Number cannot overflow. Unlike CalendarDate, this
  // sets no lower limit on the year and does not compare with today.
  const BirthDate date{Number(text.substr(0, 4)), static_cast<unsigned>(Number(text.substr(5, 2))),
                       static_cast<unsigned>(Number(text.substr(8, 2)))};
  if (!std::chrono::year_month_day(std::chrono::year(date.year), std::chrono::month(date.month),
                                   std::chrono::day(date.day))
           .ok())
    return std::nullopt;
  return date;
}

std::optional<BirthDate> BirthDateOfIdNumber(std::string_view number, const ChinaTime& today) {
  if (number.empty() || number[0] < '1' || number[0] > '9') return std::nullopt;
  if (number.size() == 18) {
    // The digits are tested before CheckCharacter, which subtracts '0' from each of them blindly.
    if (!AllDigits(number.substr(0, 17))) return std::nullopt;
    const char last = number[17] == 'x' ? 'X' : number[17];
    if (last != CheckCharacter(number.substr(0, 17))) return std::nullopt;
    return CalendarDate(Number(number.substr(6, 4)), Number(number.substr(10, 2)),
                        Number(number.substr(12, 2)), today);
  }
  // The six digits from offset 6 are year, month and day: "850307" gives 1985-03-07.
  if (number.size() == 15 && AllDigits(number))
    return CalendarDate(1900 + Number(number.substr(6, 2)), Number(number.substr(8, 2)),
                        Number(number.substr(10, 2)), today);
  return std::nullopt;
}

bool IsAdultOn(const BirthDate& birth, const ChinaTime& today) {
  // Moving today back 18 years as plain numbers needs no valid date: for a birth on 2004-02-29,
  // 2022-02-28 becomes (2004, 2, 28), which is still smaller, and 2022-03-01 is the first day to
  // pass.
  return std::tuple(today.year - 18, today.month, today.day) >=
         std::tuple(birth.year, birth.month, birth.day);
}

}  // namespace xq::server
