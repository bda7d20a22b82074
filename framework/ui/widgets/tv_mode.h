#pragma once
// Whether the client runs as the TV build, worked by remote-control focus navigation (the
// client configuration's TVMode). The configuration lives above the framework, so whoever
// composes the client installs where the answer comes from; until then it is off.

#include <functional>

namespace xq::TvMode {

bool IsOn();
// nullptr: off again.
void SetSource(std::function<bool()> source);

}  // namespace xq::TvMode
