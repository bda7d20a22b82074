#pragma once
// Calendar fields of a moment and the custom date-time patterns the client writes them with
// ("yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd", "mm:ss").

#include <cstdint>
#include <string>
#include <string_view>

namespace xq {

struct CivilTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  int weekday = 4;  // 0 Sunday .. 6 Saturday
};

// The calendar fields of a Unix time in seconds, seen `utcOffsetSeconds` east of UTC.
CivilTime ToCivilTime(int64_t unixSeconds, int utcOffsetSeconds);

// Writes `time` in a custom pattern. Letters that make fields: y (year: "yy" the last two
// digits, longer runs padded to their length), M (month; "MMM"/"MMMM" its English name),
// d (day; "ddd"/"dddd" the weekday's name), H and h (24- and 12-hour clock), m, s, f (second
// fractions, always zero here), t ("tt" AM/PM). One letter gives the bare number, two a
// two-digit one. Text in single or double quotes and a character after a backslash are
// written as they are; every other character is literal.
std::string FormatCivilTime(const CivilTime& time, std::string_view pattern);

}  // namespace xq
