#pragma once
// Reading the packaged assets and the art tools' files for the look checks.

#include <filesystem>
#include <string>
#include <vector>

#include "framework/json/jobject.h"

namespace xq::look {

inline const std::filesystem::path kAssets = XQ_PACKAGED_ASSETS;
inline const std::filesystem::path kArt = XQ_ART_TOOLS;

std::string ReadText(const std::filesystem::path& file);
JObjectPtr ReadJson(const std::filesystem::path& file);
// Every packaged template and scene file.
std::vector<std::filesystem::path> ScreenFiles();
// The languages with a folder of text tables.
const std::vector<std::string>& Languages();

}  // namespace xq::look
