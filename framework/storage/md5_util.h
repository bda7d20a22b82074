#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// MD5 digests written as 32 lower-case hex digits.
class MD5Util {
 public:
  static std::string GetMD5(std::string_view bytes);
  // Nothing when the file cannot be opened or read.
  static std::optional<std::string> GetMD5ForFile(const std::filesystem::path& path);
  static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace xq
