/*
 * Turns Unix seconds into calendar fields after adding the zone offset, and writes such fields by
 * a pattern scanned once from left to right. The scanner groups equal letters into runs, and the
 * run length picks the form of the field. Neither step reads the device clock or zone; the caller
 * passes the time and offset in.
 */
#include "framework/util/date_format.h"

#include <array>
#include <chrono>

namespace xq {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Rounds toward negative infinity where plain division rounds toward zero, which times before 1970
// need. For -1 / 86400 the quotient is 0 and the remainder -1, so 1 is subtracted and the day is
// -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The sign comes before the zeros and does not count toward the width: -5 at width 2 gives "-05".
void AppendPadded(std::string& out, int64_t value, size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out.push_back('-');
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

// A name in full for four letters or more, its first three letters for three.
void AppendName(std::string& out, std::string_view name, size_t run) {
  out += run >= 4 ? name : name.substr(0, 3);
}

void AppendField(std::string& out, const CivilTime& t, char letter, size_t run) {
  const size_t width = run >= 2 ? run : 1;
  switch (letter) {
    case 'y':
      if (run <= 2) {
        // The year 2005 gives "05" for "yy" and "5" for "y".
        AppendPadded(out, t.year % 100, run);
      } else {
        AppendPadded(out, t.year, run);
      }
      return;
    case 'M':
      if (run >= 3) {
        AppendName(out, kMonthNames[static_cast<size_t>(t.month - 1)], run);
      } else {
        AppendPadded(out, t.month, width);
      }
      return;
    case 'd':
      if (run >= 3) {
        AppendName(out, kDayNames[static_cast<size_t>(t.weekday)], run);
      } else {
        AppendPadded(out, t.day, width);
      }
      return;
    case 'H':
      // Runs longer than two still pad to two digits here, unlike the year.
      AppendPadded(out, t.hour, std::min<size_t>(width, 2));
      return;
    case 'h':
      // Hours 0 and 12 both read as 12, and 13 reads as 1.
      AppendPadded(out, t.hour % 12 == 0 ? 12 : t.hour % 12, std::min<size_t>(width, 2));
      return;
    case 'm':
      AppendPadded(out, t.minute, std::min<size_t>(width, 2));
      return;
    case 's':
      AppendPadded(out, t.second, std::min<size_t>(width, 2));
      return;
    case 'f':
      out.append(run, '0');
      return;
    case 't': {
      const std::string_view marker = t.hour < 12 ? "AM" : "PM";
      out += run >= 2 ? marker : marker.substr(0, 1);
      return;
    }
  }
}

bool IsFieldLetter(char c) {
  return std::string_view("yMdHhmsft").find(c) != std::string_view::npos;
}

}  // namespace

CivilTime ToCivilTime(int64_t unixSeconds, int utcOffsetSeconds) {
  using namespace std::chrono;
  const int64_t local = unixSeconds + utcOffsetSeconds;
  const int64_t days = FloorDiv(local, 86400);
  // Floor division keeps this within 0 to 86399: a local time of -1 gives 86399, which is
  // 23:59:59.
  const int64_t secondsOfDay = local - days * 86400;
  const sys_days date{std::chrono::days{days}};
  const year_month_day ymd{date};
  CivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.weekday = static_cast<int>(weekday{date}.c_encoding());
  t.hour = static_cast<int>(secondsOfDay / 3600);
  t.minute = static_cast<int>(secondsOfDay / 60 % 60);
  t.second = static_cast<int>(secondsOfDay % 60);
  return t;
}

std::string FormatCivilTime(const CivilTime& time, std::string_view pattern) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      // A quote left open takes the rest of the pattern as literal text.
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out += pattern.substr(i + 1, stop - i - 1);
      i = stop == pattern.size() ? stop : stop + 1;
    } else if (c == '\\') {
      if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
      // A backslash at the very end writes nothing; the index then passes the end and the loop
      // stops.
      i += 2;
    } else if (IsFieldLetter(c)) {
      size_t run = 1;
      while (i + run < pattern.size() && pattern[i + run] == c) ++run;
      AppendField(out, time, c, run);
      i += run;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace xq
