#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace xq::server {

// The fields of an "application/x-www-form-urlencoded" body ("+" a blank, "%XX" a byte); a
// later field of the same name wins. Nothing for a malformed escape.
std::optional<std::map<std::string, std::string>> ParseFormBody(std::string_view body);

}  // namespace xq::server
