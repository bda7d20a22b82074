#pragma once
// A font: an ordered chain of font files, the first tried first (a glyph missing from one is
// looked for in the next). A .ttf/.otf/.ttc asset is a chain of one; a .font.json alias names
// its chain: {"files": ["Fonts/Main", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]},
// each entry a font asset path or an absolute file.

#include <string>
#include <vector>

#include "runtime/assets/asset.h"

namespace rt {

class Font final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Font;
  Font(std::string name, std::vector<std::string> files)
      : Asset(std::move(name)), files_(std::move(files)) {}
  AssetKind kind() const override { return kKind; }
  const std::vector<std::string>& files() const { return files_; }

 private:
  std::vector<std::string> files_;
};

}  // namespace rt
