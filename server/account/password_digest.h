#pragma once

#include <string>
#include <string_view>

namespace xq::server {

// A salted, slow digest of a password (PBKDF2-HMAC-SHA256, a fresh 16-byte salt), as the
// text "pbkdf2-sha256$<rounds>$<salt hex>$<digest hex>" that the store keeps.
std::string PasswordDigest(std::string_view password);
// Whether `password` gives `stored` (a text of PasswordDigest; any other text never matches).
bool PasswordMatches(std::string_view password, std::string_view stored);

}  // namespace xq::server
