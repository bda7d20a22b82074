#pragma once
// Time on the device clock and its local time zone, and the time texts shown to the player.
// (Server timestamps count days on a fixed UTC+8 base elsewhere; these functions do not.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// A localized text chosen by a count: the text's key and the whole number it is formatted
// with (none for a text that takes no number).
struct CountedText {
  std::string_view key;
  std::optional<int64_t> count;
  friend bool operator==(const CountedText&, const CountedText&) = default;
};

// Which text tells how long ago something was, `elapsed` seconds before now.
CountedText TimeSpanText(int64_t elapsed);
// Which text tells a stall's time limit of `seconds`.
CountedText StallTimeSpanText(int64_t seconds);

class TimeUtil {
 public:
  static constexpr std::string_view kDefaultFormat = "yyyy-MM-dd HH:mm:ss";

  // The device's current time in Unix seconds.
  static int64_t Timestamp();
  // The local zone's current offset from UTC in whole hours, cut toward zero.
  static int LocalZone();

  // How long ago the Unix time `timeData` was ("TimeSpan_..." texts).
  static std::string TimeSpan(int64_t timeData);
  // A duration in seconds for stall time limits ("UI_TIMEUTIL_STALLTIMESPAN..." texts).
  static std::string StallTimeSpan(int64_t timeData);
  // The local date and time of a Unix time in a custom pattern (see FormatCivilTime); an
  // empty pattern means kDefaultFormat.
  static std::string FormatTime(int64_t timestamp, std::string_view format = kDefaultFormat);
  // A clock-style duration: "mm:ss" below an hour, else the total minutes and two-digit
  // seconds ("62:05"). A negative duration reads as zero.
  static std::string FormatTimeMin(int64_t seconds);
};

}  // namespace xq
