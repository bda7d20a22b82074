#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::server {

// A request body sent as a bare deflate stream (no zlib header or checksum), inflated;
// nothing when it is not one whole stream or inflates beyond `limit` bytes.
std::optional<std::string> InflateBody(std::string_view body, size_t limit);

}  // namespace xq::server
