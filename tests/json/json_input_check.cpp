#include "tests/json/json_input_check.h"

#include "framework/json/jtoken.h"

namespace xq::test {

std::string CheckArbitraryInput(std::string_view input) {
  JTokenPtr parsed;
  try {
    parsed = JToken::Parse(input);
  } catch (const JsonException&) {
    return "";
  }
  if (!parsed) return "";
  // One write may still change a number's kind (a float -0 is written as -0 and reads back
  // as the integer 0); from the second write on the text must stay the same.
  std::string written = parsed->ToString();
  for (int cycle = 0; cycle < 2; ++cycle) {
    JTokenPtr again = JToken::Parse(written);
    if (!again) return "the written text does not parse: " + written;
    std::string rewritten = again->ToString();
    if (cycle == 1 && rewritten != written) return "the written text keeps changing: " + written;
    written = std::move(rewritten);
  }
  parsed->ToFormatString();
  return "";
}

}  // namespace xq::test
