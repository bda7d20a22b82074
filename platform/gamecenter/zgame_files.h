#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/jtoken.h"
#include "framework/storage/cache_file.h"

namespace xq {

// A decimal whole number that is the whole text (file names, stored seconds).
std::optional<int64_t> ParseWholeNumber(std::string_view text);

// The game-center client's files, by paths relative to the application's data folder. Each
// write replaces the file as a whole (a crash never leaves a truncated file behind).
class ZGameFiles {
 public:
  explicit ZGameFiles(const std::string& root);

  bool Exists(std::string_view path) const { return files_.IsFileExist(path); }
  // The parsed content; null when the file is missing or is not JSON.
  JTokenPtr ReadJson(std::string_view path) const;
  // The parsed content when it is a JSON object; null otherwise (an unreadable file is empty).
  JObjectPtr ReadObject(std::string_view path) const;
  bool Write(std::string_view path, std::string_view text) const { return files_.Save(path, text); }
  bool Delete(std::string_view path) const { return files_.DeleteFile(path); }
  void MakeDir(std::string_view path) const;

  // The numbered log files of "zgame/event/", oldest first.
  std::vector<int64_t> EventIds() const;
  static std::string EventPath(int64_t id);

 private:
  CacheFile files_;
};

}  // namespace xq
