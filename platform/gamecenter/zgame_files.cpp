#include "platform/gamecenter/zgame_files.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "runtime/core/log.h"

namespace xq {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEventDir = "zgame/event";

std::optional<int64_t> DecimalName(const std::string& name) {
  int64_t value = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  if (name.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

ZGameFiles::ZGameFiles(std::string root) : root_(std::move(root)) {}

std::string ZGameFiles::Full(std::string_view path) const {
  return (fs::path(root_) / fs::path(path)).string();
}

bool ZGameFiles::Exists(std::string_view path) const {
  std::error_code ec;
  return fs::is_regular_file(Full(path), ec);
}

std::optional<std::string> ZGameFiles::Read(std::string_view path) const {
  std::ifstream in(Full(path), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in) return std::nullopt;
  return text;
}

JTokenPtr ZGameFiles::ReadJson(std::string_view path) const {
  const std::optional<std::string> text = Read(path);
  if (!text) return nullptr;
  return JToken::OptParse(*text, nullptr);
}

bool ZGameFiles::Write(std::string_view path, std::string_view text) const {
  const fs::path target = Full(path);
  const fs::path temp = target.string() + ".tmp";
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      rt::Log::Error("[ZGameCenter] could not write " + std::string(path));
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    rt::Log::Error("[ZGameCenter] could not replace " + std::string(path) + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool ZGameFiles::Delete(std::string_view path) const {
  std::error_code ec;
  return fs::remove(Full(path), ec);
}

void ZGameFiles::MakeDir(std::string_view path) const {
  std::error_code ec;
  fs::create_directories(Full(path), ec);
}

std::vector<int64_t> ZGameFiles::EventIds() const {
  std::vector<int64_t> ids;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Full(kEventDir), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    if (auto id = DecimalName(entry.path().filename().string())) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string ZGameFiles::EventPath(int64_t id) {
  return std::string(kEventDir) + "/" + std::to_string(id);
}

}  // namespace xq
