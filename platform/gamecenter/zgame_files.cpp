/*
 * Adds JSON parsing and numbered event files to a CacheFile rooted at the data folder. Missing or
 * malformed content comes back as null, which leaves the fallback to the caller. EventPath and
 * EventIds must agree on the naming, a bare decimal id.
 */
#include "platform/gamecenter/zgame_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace xq {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEventDir = "zgame/event";

}  // namespace

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Overflow sets ec, and leftover text such as the "a" in "12a" leaves ptr short of the end.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

ZGameFiles::ZGameFiles(const std::string& root) : files_(root) {}

JTokenPtr ZGameFiles::ReadJson(std::string_view path) const {
  const std::optional<std::string> text = files_.Read(path);
  if (!text) return nullptr;
  return JToken::OptParse(*text, nullptr);
}

JObjectPtr ZGameFiles::ReadObject(std::string_view path) const {
  const JTokenPtr token = ReadJson(path);
  return token && token->IsObject() ? token->AsObject() : nullptr;
}

void ZGameFiles::MakeDir(std::string_view path) const {
  std::error_code ec;
  fs::create_directories(files_.RootDir() / path, ec);
}

std::vector<int64_t> ZGameFiles::EventIds() const {
  std::vector<int64_t> ids;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(files_.RootDir() / kEventDir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    // This skips the pending file, which lies in the same directory.
    if (auto id = ParseWholeNumber(entry.path().filename().string())) ids.push_back(*id);
  }
  // Directory order is unspecified; sorting numbers puts 999 before 1000.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string ZGameFiles::EventPath(int64_t id) {
  return std::string(kEventDir) + "/" + std::to_string(id);
}

}  // namespace xq
