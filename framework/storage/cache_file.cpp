/*
 * Keeps file operations inside one root folder. Each operation first passes its path through
 * Resolve, which refuses and logs a path that could leave the root, and then works on the joined
 * path. File system calls use the error_code overloads, so their failures come back as results
 * instead of exceptions.
 */
#include "framework/storage/cache_file.h"

#include <system_error>

#include "framework/storage/file_bytes.h"
#include "runtime/core/application.h"
#include "runtime/core/log.h"

namespace xq {

namespace fs = std::filesystem;

CacheFile::CacheFile(fs::path root) : root_(std::move(root)) {}

CacheFile CacheFile::Persistent() {
  return CacheFile(rt::Application::persistentDataPath());
}

std::optional<fs::path> CacheFile::Resolve(std::string_view path) const {
  const fs::path relative(path);
  // A Windows path such as "C:x" is relative yet has a root name, and joining it could drop the
  // root folder.
  bool safe = !path.empty() && relative.is_relative() && !relative.has_root_name();
  // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it would end
  // inside the root.
  for (const fs::path& part : relative) safe = safe && part != "..";
  if (!safe) {
    rt::Log::Error("[CacheFile] refused a path outside the cache folder: " + std::string(path));
    return std::nullopt;
  }
  return root_ / relative;
}

bool CacheFile::Save(std::string_view path, std::string_view bytes) const {
  const auto target = Resolve(path);
  if (!target) return false;
  std::error_code error;
  fs::create_directories(target->parent_path(), error);
  // The error is tested and not the returned bool, which is also false when the folders already
  // exist.
  if (error) {
    rt::Log::Error("[CacheFile] cannot make the folder of " + std::string(path) + ": " +
                   error.message());
    return false;
  }
  if (!WriteFileReplacing(*target, bytes)) {
    rt::Log::Error("[CacheFile] cannot write " + std::string(path));
    return false;
  }
  return true;
}

std::optional<std::string> CacheFile::Read(std::string_view path) const {
  const auto target = Resolve(path);
  if (!target) return std::nullopt;
  std::error_code error;
  // A missing file is an ordinary outcome and is not logged, unlike a failed read below.
  if (!fs::is_regular_file(*target, error)) return std::nullopt;
  auto bytes = ReadFileBytes(*target);
  if (!bytes) rt::Log::Error("[CacheFile] cannot read " + std::string(path));
  return bytes;
}

bool CacheFile::IsFileExist(std::string_view path) const {
  const auto target = Resolve(path);
  std::error_code error;
  return target && fs::is_regular_file(*target, error);
}

bool CacheFile::IsDirExist(std::string_view path) const {
  const auto target = Resolve(path);
  std::error_code error;
  return target && fs::is_directory(*target, error);
}

bool CacheFile::DeleteFile(std::string_view path) const {
  const auto target = Resolve(path);
  if (!target) return false;
  std::error_code error;
  // fs::remove would also delete an empty folder, so folders are turned away first.
  if (fs::is_directory(*target, error)) return false;
  fs::remove(*target, error);
  // Removing a missing file sets no error, so it counts as success.
  return !error;
}

bool CacheFile::DeleteDir(std::string_view path) const {
  const auto target = Resolve(path);
  if (!target) return false;
  std::error_code error;
  // Unlike DeleteFile, a missing target gives false here.
  if (!fs::is_directory(*target, error)) return false;
  fs::remove_all(*target, error);
  return !error;
}

}  // namespace xq
