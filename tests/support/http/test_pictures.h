#pragma once

#include <string>

namespace xq::test {

// A 1 x 1 PNG.
const std::string& PixelPng();
// The same header claiming 5000 x 5000, with no picture data behind it.
std::string HugePng();

}  // namespace xq::test
