#pragma once

#include <string>
#include <string_view>

namespace xq {

// True for an http or https address (letter case of the scheme aside).
bool IsWebUrl(std::string_view url);

// Starts "xdg-open URL" without a shell (the address is its one argument) and waits for it;
// a failure to start is logged.
void OpenWithXdgOpen(const std::string& url);

}  // namespace xq
