#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq {

// The game-center service takes request bodies as bare deflate streams (RFC 1951): no zlib
// header and no checksum, which is what "Content-Encoding: deflate" means to that service.
std::string RawDeflate(std::string_view data);

// The inverse; nothing when the input is not one complete deflate stream.
std::optional<std::string> RawInflate(std::string_view data);

}  // namespace xq
