#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace xq::server {

// Fills `bytes` from the system's CSPRNG.
void FillRandom(std::span<uint8_t> bytes);
// Lower-case hex, two digits a byte.
std::string HexText(std::span<const uint8_t> bytes);
// A fresh login token: 128 bits from the system's CSPRNG, as 32 lower-case hex digits.
std::string NewToken();
// `length` letters and digits from the system's CSPRNG: a generated password.
std::string NewPassword(size_t length);
// The SHA-256 of `text` in hex: what the store keeps in place of a token or device id.
std::string Digest(std::string_view text);
// Compares two digests in time that does not depend on where they differ.
bool SameDigest(std::string_view a, std::string_view b);

}  // namespace xq::server
