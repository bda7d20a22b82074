#pragma once

#include <atomic>
#include <string>

#include "host/desktop_host.h"

namespace xq::test {

// A desktop host over the data folder whose clock is `now` (seconds the test moves), with
// `script` (JSON text; none when empty) written beside its data.
DesktopHostOptions TestHostOptions(const std::string& data, const std::string& script,
                                   std::atomic<double>& now);

}  // namespace xq::test
