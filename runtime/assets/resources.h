#pragma once
// The packaged resources: files under the assets folder, found by logical path without
// extension ("UI/CommonDialog") and asset kind. An index of the folder is built on first use.
//
// Lookup rules, in order:
// 1. the exact path with one of the kind's extensions;
// 2. a unique match that differs only in letter case, with a warning;
// 3. when the first segment is a language folder (zh, zht, en, fr, vi): the same path without
//    it, so that pictures, templates and sounds need not exist once per language. (Text
//    tables live only in language folders, so a language without its tables stays without.)
//
// Extensions: template .tpl.json, scene .scene.json, text .json/.txt/.bytes, texture
// .png/.jpg/.jpeg, atlas .atlas.json, clip .wav/.ogg, font .ttf/.otf/.ttc/.font.json,
// material .mat.json. Sprites are "Atlas:name" and resolve through their atlas.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/asset.h"

namespace rt {

class SpriteAtlas;

class Resources {
 public:
  explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // The file for a logical path, or nothing (and an error logged for an ambiguous case match).
  std::optional<std::filesystem::path> Resolve(std::string_view path, AssetKind kind);
  // The asset at `path` (for sprites "Atlas:name"); nullptr, with an error logged, when it is
  // missing or cannot be read. Nothing is cached: every call reads the file again.
  std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(Load(path, T::kKind));
  }
  // Forgets the index, so that the next lookup sees files added or removed since.
  void Rescan() { indexed_ = false; }

  // Where sprites ("Atlas:name") get their atlas from: by default the atlas file at that
  // path; a loader installed here answers instead (one that prefers downloaded patches and
  // the current language's folder, say). nullptr returns to the default.
  using AtlasRequest = std::function<std::shared_ptr<SpriteAtlas>(std::string_view tag)>;
  void SetAtlasRequest(AtlasRequest request) { atlasRequest_ = std::move(request); }

  static const std::vector<std::string_view>& Extensions(AssetKind kind);

 private:
  void BuildIndex();
  std::optional<std::string> Find(std::string_view path, AssetKind kind);

  std::filesystem::path root_;
  AtlasRequest atlasRequest_;
  bool indexed_ = false;
  std::map<std::string, std::string, std::less<>> exact_;                // relative path
  std::map<std::string, std::vector<std::string>, std::less<>> folded_;  // lower case -> paths
};

// Builds an asset of `kind` from a file's bytes (a downloaded patch is a copy of an asset
// file); `name` is the logical path it stands for. nullptr with an error logged when the bytes
// are not such a file. Sprites and scenes cannot be built this way.
std::shared_ptr<Asset> AssetFromBytes(AssetKind kind, std::vector<uint8_t> bytes, std::string name);

// The running world's resources (throws std::logic_error when no world runs).
namespace Assets {
std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind);
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
  return std::static_pointer_cast<T>(Load(path, T::kKind));
}
template <class T>
std::shared_ptr<T> FromBytes(std::vector<uint8_t> bytes, std::string name) {
  return std::static_pointer_cast<T>(AssetFromBytes(T::kKind, std::move(bytes), std::move(name)));
}
}  // namespace Assets

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file);

}  // namespace rt
