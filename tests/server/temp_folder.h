#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace xq::test {

// A fresh folder under the system's temporary one, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> next{0};
    path_ = std::filesystem::temp_directory_path() /
            ("xqserver_test_" + std::to_string(::getpid()) + "_" + std::to_string(++next));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace xq::test
