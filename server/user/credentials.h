#pragma once

#include <string>
#include <string_view>

namespace xq::server {

// A fresh login token: 128 bits from the system's CSPRNG, as 32 lower-case hex digits.
std::string NewToken();
// The SHA-256 of `text` in hex: what the store keeps in place of a token or device id.
std::string Digest(std::string_view text);
// Compares two digests in time that does not depend on where they differ.
bool SameDigest(std::string_view a, std::string_view b);

}  // namespace xq::server
