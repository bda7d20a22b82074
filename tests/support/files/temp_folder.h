#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace xq::test {

// A new, empty folder of its own under the system's temporary folder; it goes, with everything
// in it, when the object does.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "xq-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // Writes text into a file of the folder (making its folders) and returns the file's path.
  std::filesystem::path Write(const std::filesystem::path& name, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace xq::test
