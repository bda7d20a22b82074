/*
 * Reads and writes whole files as byte strings. Writing goes to a temporary file that is then
 * renamed over the target, so a failed write leaves the old content in place.
 */
#include "framework/storage/file_bytes.h"

#include <fstream>
#include <system_error>

namespace xq {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  // A folder opens as a stream too, and reports a size no read can give.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The stream was opened at its end, so this position is the file size.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

bool WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  fs::path temporary = path;
  // The suffix keeps the temporary file in the target's folder, so the rename need not cross file
  // systems.
  temporary += kReplacingSuffix;
  std::error_code error;
  {
    // The inner scope closes the stream before the rename, which Windows may refuse for an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream remembers earlier failures, so this one test also covers a failed open or write.
    if (!out.flush()) {
      out.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, path, error);
  if (error) {
    // A separate code keeps the cleanup from overwriting the rename error that decides the result.
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return !error;
}

}  // namespace xq
