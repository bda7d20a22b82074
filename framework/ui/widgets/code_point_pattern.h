#pragma once
// Regular expressions over characters (code points) rather than bytes. ECMAScript syntax with
// \uXXXX escapes, plus the class \p{Cs}: in UTF-16 text it matches the surrogate halves that
// make up a character outside the basic plane, so here it matches those characters (emoji
// and other characters above U+FFFF).

#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace xq {

class CodePointPattern {
 public:
  // Nothing (and `error` set) for a pattern that does not compile.
  static std::optional<CodePointPattern> Compile(std::string_view utf8Pattern,
                                                 std::string* error = nullptr);

  // Whether the pattern matches the one character.
  bool Matches(char32_t c) const;
  // Whether the pattern matches the whole text, read as UTF-8 (a malformed byte reads as the
  // replacement character, so it never passes for a character a class allows).
  bool MatchesWhole(std::string_view utf8) const;

 private:
  explicit CodePointPattern(std::wregex regex) : regex_(std::move(regex)) {}
  std::wregex regex_;
};

}  // namespace xq
