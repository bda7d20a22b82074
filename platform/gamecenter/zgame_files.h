#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq {

// The game-center client's files, by paths relative to the application's data folder. A file
// is written to a temporary file beside it and renamed over the old one, so a crash never
// leaves a truncated file behind.
class ZGameFiles {
 public:
  explicit ZGameFiles(std::string root);

  bool Exists(std::string_view path) const;
  std::optional<std::string> Read(std::string_view path) const;
  // The parsed content; null when the file is missing or is not JSON.
  JTokenPtr ReadJson(std::string_view path) const;
  bool Write(std::string_view path, std::string_view text) const;
  bool Delete(std::string_view path) const;
  void MakeDir(std::string_view path) const;

  // The numbered log files of "zgame/event/", oldest first.
  std::vector<int64_t> EventIds() const;
  static std::string EventPath(int64_t id);

 private:
  std::string Full(std::string_view path) const;

  std::string root_;
};

}  // namespace xq
