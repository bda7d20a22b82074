/*
 * Turns a UTF-8 pattern into a wide regex whose units are whole code points, and tests single
 * characters or whole texts against it. Patterns and texts both pass through Widen, so one wchar_t
 * stands for one character on either side. Compile also replaces \p{Cs} with an explicit range
 * class before it builds the regex.
 */
#include "framework/ui/widgets/code_point_pattern.h"

#include "framework/json/utf8.h"

namespace xq {
namespace {

// With a 16-bit wchar_t the cast in Widen would cut off characters above U+FFFF.
static_assert(sizeof(wchar_t) == 4, "code point patterns need a 32-bit wchar_t");

std::wstring Widen(std::string_view utf8) {
  std::wstring out;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    const char32_t c = utf8::Decode(p, end);
    out.push_back(static_cast<wchar_t>(c == utf8::kMalformed ? utf8::kReplacement : c));
  }
  return out;
}

// The characters \p{Cs} stands for here: the surrogate code points themselves and every
// character a surrogate pair encodes.
std::wstring SurrogateClass() {
  std::wstring c = L"[";
  c += wchar_t(0xD800);
  c += L'-';
  c += wchar_t(0xDFFF);
  c += wchar_t(0x10000);
  c += L'-';
  c += wchar_t(0x10FFFF);
  c += L']';
  return c;
}

}  // namespace

std::optional<CodePointPattern> CodePointPattern::Compile(std::string_view utf8Pattern,
                                                          std::string* error) {
  std::wstring pattern = Widen(utf8Pattern);
  const std::wstring cs = L"\\p{Cs}";
  for (std::size_t at = pattern.find(cs); at != std::wstring::npos; at = pattern.find(cs, at)) {
    const std::wstring replacement = SurrogateClass();
    pattern.replace(at, cs.size(), replacement);
    // Continues after the inserted class, so the search only covers text not yet looked at.
    at += replacement.size();
  }
  try {
    return CodePointPattern(std::wregex(pattern, std::regex::ECMAScript));
  } catch (const std::regex_error& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool CodePointPattern::Matches(char32_t c) const {
  // This is a search, so a pattern that can match empty text, such as a*, matches every character.
  return std::regex_search(std::wstring(1, static_cast<wchar_t>(c)), regex_);
}

bool CodePointPattern::MatchesWhole(std::string_view utf8) const {
  return std::regex_match(Widen(utf8), regex_);
}

}  // namespace xq
