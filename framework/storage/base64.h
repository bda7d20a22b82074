#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Bytes travel in std::string.
std::string Base64Encode(std::string_view bytes);

// Whitespace is skipped; any other character outside the alphabet, or a missing or misplaced
// padding, gives nothing.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace xq
