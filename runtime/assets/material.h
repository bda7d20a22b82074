#pragma once
// A material: a shader name and named properties. File (.mat.json):
//   {"shader": "UI/Default-Grey", "floats": {"_Amount": 1}, "ints": {}, "colors": {"_Tint":
//   "#FFFFFFFF"}}

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/assets/asset.h"
#include "runtime/core/color.h"

namespace rt {

class Material final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Material;
  Material(std::string name, std::string shader)
      : Asset(std::move(name)), shader_(std::move(shader)) {}
  // nullptr, with the reason in *error, when the text is not such a file.
  static std::shared_ptr<Material> Parse(std::string name, std::string_view json,
                                         std::string* error);

  AssetKind kind() const override { return kKind; }
  const std::string& shader() const { return shader_; }
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, Color, std::less<>> colors;

 private:
  std::string shader_;
};

}  // namespace rt
