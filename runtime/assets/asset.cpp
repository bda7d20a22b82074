/*
 * Gives the prefix under which each asset kind is written in data and named in log messages.
 */
#include "runtime/assets/asset.h"

namespace rt {

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text:
      return "text";
    case AssetKind::Texture:
      return "tex";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Atlas:
      return "atlas";
    case AssetKind::Font:
      return "font";
    case AssetKind::AudioClip:
      return "clip";
    case AssetKind::Material:
      return "mat";
    case AssetKind::Template:
      return "tpl";
    case AssetKind::Scene:
      return "scene";
  }
  // The switch has no default label, so compilers can warn about a kind without a case.
  return "?";
}

}  // namespace rt
