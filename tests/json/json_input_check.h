#pragma once

#include <string>
#include <string_view>

namespace xq::test {

// Parses arbitrary bytes: a failure must be a JsonException, and what does parse must
// write out as text that parses back and settles after one more cycle. Returns what went
// wrong, or "".
std::string CheckArbitraryInput(std::string_view input);

}  // namespace xq::test
