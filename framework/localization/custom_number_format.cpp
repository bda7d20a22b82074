#include "framework/localization/custom_number_format.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace xq {
namespace {

constexpr std::string_view kPerMille = "\u2030";

bool IsPerMille(std::string_view format, size_t at) {
  return format.substr(at, kPerMille.size()) == kPerMille;
}

// Where the section used for that sign (0 positive, 1 negative, 2 zero) begins: the first
// section when the text has no such section or it is empty.
size_t FindSection(std::string_view format, int section) {
  if (section == 0) return 0;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i++];
    if (c == '\'' || c == '"') {
      while (i < format.size() && format[i++] != c) {
      }
    } else if (c == '\\') {
      if (i < format.size()) ++i;
    } else if (c == ';') {
      if (--section != 0) continue;
      return i < format.size() && format[i] != ';' ? i : 0;
    }
  }
  return 0;
}

// Whether an exponent ("E0", "E+0", "e-00") starts at `at`, just after the letter.
bool StartsExponent(std::string_view format, size_t at) {
  if (at < format.size() && format[at] == '0') return true;
  return at + 1 < format.size() && (format[at] == '+' || format[at] == '-') &&
         format[at + 1] == '0';
}

// What a section asks for, read before any digit is written.
struct Section {
  int digitCount = 0;   // "0" and "#" places
  int decimalPos = -1;  // places before the point
  int firstZero = INT_MAX;
  int lastZero = 0;
  bool scientific = false;
  bool grouped = false;
  int scaleAdjust = 0;  // decimal digits the value moves left (%, ‰) or right (",")
};

Section ReadSection(std::string_view format, size_t i) {
  Section s;
  int commaPos = -1;
  int commaCount = 0;
  while (i < format.size() && format[i] != ';') {
    const char c = format[i++];
    switch (c) {
      case '#':
        ++s.digitCount;
        break;
      case '0':
        if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
        s.lastZero = ++s.digitCount;
        break;
      case '.':
        if (s.decimalPos < 0) s.decimalPos = s.digitCount;
        break;
      case ',':
        if (s.digitCount > 0 && s.decimalPos < 0) {
          if (commaPos >= 0) {
            if (commaPos == s.digitCount) {
              ++commaCount;
              break;
            }
            s.grouped = true;
          }
          commaPos = s.digitCount;
          commaCount = 1;
        }
        break;
      case '%':
        s.scaleAdjust += 2;
        break;
      case '\'':
      case '"':
        while (i < format.size() && format[i++] != c) {
        }
        break;
      case '\\':
        if (i < format.size()) ++i;
        break;
      case 'E':
      case 'e':
        if (StartsExponent(format, i)) {
          while (++i < format.size() && format[i] == '0') {
          }
          s.scientific = true;
        }
        break;
      default:
        if (IsPerMille(format, i - 1)) {
          s.scaleAdjust += 3;
          i += kPerMille.size() - 1;
        }
        break;
    }
  }
  if (s.decimalPos < 0) s.decimalPos = s.digitCount;
  if (commaPos >= 0) {
    if (commaPos == s.decimalPos) {
      s.scaleAdjust -= 3 * commaCount;  // commas just left of the point divide by 1000 each
    } else {
      s.grouped = true;
    }
  }
  return s;
}

}  // namespace

std::string FormatCustom(DecimalNumber number, std::string_view format) {
  size_t section = FindSection(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
  Section s;
  for (;;) {
    s = ReadSection(format, section);
    if (number.IsZero()) {
      if (!number.floating) number.negative = false;
      number.scale = 0;
      break;
    }
    number.scale += s.scaleAdjust;
    number.Round(s.scientific ? s.digitCount : number.scale + s.digitCount - s.decimalPos);
    if (!number.IsZero()) break;
    const size_t zero = FindSection(format, 2);  // rounded to zero: the zero section, if any
    if (zero == section) break;
    section = zero;
  }

  // Counted in places from the point: the leading zero places, the trailing ones (negative).
  const int firstZero = s.firstZero < s.decimalPos ? s.decimalPos - s.firstZero : 0;
  const int lastZero = s.lastZero > s.decimalPos ? s.decimalPos - s.lastZero : 0;
  // The place being written (counted down to the point) and the integer digits beyond the
  // places (negative: places beyond the digits).
  int place = s.scientific ? s.decimalPos : std::max(number.scale, s.decimalPos);
  int extra = s.scientific ? 0 : number.scale - s.decimalPos;
  std::vector<int> groupsAt;  // places after which a separator follows, ascending
  if (s.grouped) {
    const int written = std::max(firstZero, place + std::min(extra, 0));
    for (int at = 3; written > at; at += 3) groupsAt.push_back(at);
  }

  std::string out;
  size_t next = 0;  // the next digit of the number
  auto takeDigit = [&]() -> char {
    return next < number.digits.size() ? number.digits[next++] : '\0';
  };
  auto separate = [&] {
    if (!groupsAt.empty() && place > 1 && place == groupsAt.back() + 1) {
      out += ',';
      groupsAt.pop_back();
    }
  };
  if (number.negative && section == 0 && number.scale != 0) out += '-';
  bool pointWritten = false;
  bool exponentPending = s.scientific;
  size_t i = section;
  while (i < format.size() && format[i] != ';') {
    const char c = format[i++];
    if (extra > 0 && (c == '#' || c == '0' || c == '.')) {
      for (; extra > 0; --extra, --place) {  // integer digits the places do not hold
        const char d = takeDigit();
        out += d != '\0' ? d : '0';
        separate();
      }
    }
    switch (c) {
      case '#':
      case '0': {
        char d;
        if (extra < 0) {
          ++extra;
          d = place <= firstZero ? '0' : '\0';
        } else {
          d = takeDigit();
          if (d == '\0' && place > lastZero) d = '0';
        }
        if (d != '\0') {
          out += d;
          separate();
        }
        --place;
        break;
      }
      case '.':
        if (place != 0 || pointWritten) break;
        if (lastZero < 0 || (s.decimalPos < s.digitCount && next < number.digits.size())) {
          out += '.';
          pointWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (i < format.size() && format[i] != c) out += format[i++];
        if (i < format.size()) ++i;
        break;
      case '\\':
        if (i < format.size()) out += format[i++];
        break;
      case 'E':
      case 'e': {
        if (!exponentPending || !StartsExponent(format, i)) {
          out += c;
          if (!exponentPending && i < format.size()) {
            if (format[i] == '+' || format[i] == '-') out += format[i++];
            while (i < format.size() && format[i] == '0') out += format[i++];
          }
          break;
        }
        const bool plus = format[i] == '+';
        int zeros = format[i] == '0' ? 1 : 0;
        while (++i < format.size() && format[i] == '0') ++zeros;
        AppendExponent(out, c, number.IsZero() ? 0 : number.scale - s.decimalPos, plus,
                       std::min(zeros, 10));
        exponentPending = false;
        break;
      }
      default:
        out += c;
        break;
    }
  }
  if (number.negative && section == 0 && number.scale == 0 && !out.empty())
    out.insert(out.begin(), '-');
  return out;
}

}  // namespace xq
