#pragma once

#include <optional>
#include <string_view>

namespace xq {

// The number of each host function; the host's native class names the method of a number.
// Numbers 7, 8 and 9 are not used.
std::optional<int> NativeFuncId(std::string_view name);

}  // namespace xq
