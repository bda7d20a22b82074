#pragma once

#include <filesystem>
#include <string>

namespace xq::test {

// The whole of a file as it is now, empty when it cannot be read (a log not written yet).
std::string FileText(const std::filesystem::path& file);

}  // namespace xq::test
