#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/wall_clock.h"

namespace xq::server {

struct BirthDate {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;

  std::string ToText() const;  // "YYYY-MM-DD"
  static std::optional<BirthDate> FromText(std::string_view text);
};

// The birth date of a well-formed identity-card number, else nothing: 18 characters (a first
// digit 1 to 9, 16 more digits and the check character of ISO 7064 MOD 11-2, "X" in either
// case standing for 10) or the older 15 digits (born in 19YY, no check character). A date that
// is not on the calendar, before 1800 or after `today` is not.
std::optional<BirthDate> BirthDateOfIdNumber(std::string_view number, const ChinaTime& today);

// 18 years old or more on `today` (one born on 29 February comes of age on 1 March).
bool IsAdultOn(const BirthDate& birth, const ChinaTime& today);

}  // namespace xq::server
