#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// Plain files under one root folder (the persistent data folder in the client). Every path is
// relative to the root, with "/" between its parts; an absolute path or one with a ".." part is
// refused (logged, false). Nothing here throws.
class CacheFile {
 public:
  explicit CacheFile(std::filesystem::path root);
  // Over the running world's persistent data folder.
  static CacheFile Persistent();

  const std::filesystem::path& RootDir() const { return root_; }

  // Creates the missing folders, then replaces the file as a whole; false (logged) on failure.
  bool Save(std::string_view path, std::string_view bytes) const;
  // Nothing when the file does not exist; nothing (logged) when it cannot be read.
  std::optional<std::string> Read(std::string_view path) const;

  bool IsFileExist(std::string_view path) const;
  bool IsDirExist(std::string_view path) const;
  // True once the file is gone (also when it never existed); false, silently, when it stays.
  bool DeleteFile(std::string_view path) const;
  // Deletes the folder and everything in it; false, silently, when that fails.
  bool DeleteDir(std::string_view path) const;

 private:
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;

  std::filesystem::path root_;
};

}  // namespace xq
