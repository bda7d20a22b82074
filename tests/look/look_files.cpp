/*
 * Finds and reads the input of the look checks: whole files as text or parsed JSON, and the
 * packaged screens found by walking the asset folder.
 */
#include "tests/look/look_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace xq::look {

std::string ReadText(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, without newline translation on Windows.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

JObjectPtr ReadJson(const std::filesystem::path& file) {
  return JObject::Parse(ReadText(file));
}

std::vector<std::filesystem::path> ScreenFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tpl.json") || name.ends_with(".scene.json")) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes failures come out in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> kLanguages = {"zh", "zht", "en", "vi"};
  return kLanguages;
}

}  // namespace xq::look
