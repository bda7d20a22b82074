/*
 * Finds asset files under a root folder and decodes them by kind. Load resolves a logical path
 * through an index of the folder, reads the file whole and passes it to Decode; a sprite is taken
 * from its atlas instead. Some kinds refer to others, so decoding may come back to the resources,
 * as a font alias does for its fonts. The index is built at the first lookup and then reused, so
 * files added later stay unknown until it is rebuilt. AssetFromBytes uses the same decoding for
 * bytes that have no file.
 */
#include "runtime/assets/resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <system_error>

#include "framework/json/jtoken.h"
#include "runtime/assets/audio_clip.h"
#include "runtime/assets/font.h"
#include "runtime/assets/material.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/template.h"
#include "runtime/assets/text_asset.h"
#include "runtime/assets/texture.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace rt {
namespace {

constexpr std::array<std::string_view, 5> kLanguageFolders = {"zh", "zht", "en", "fr", "vi"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of UTF-8 text give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<Font> ParseFontAlias(std::string name, const std::vector<uint8_t>& bytes,
                                     Resources* resources, std::string* error) {
  try {
    const xq::JObjectPtr root = xq::JObject::Parse(Text(bytes));
    if (!root) throw std::runtime_error("empty file");
    std::vector<std::string> files;
    for (const xq::JTokenPtr& entry : *(*root)["files"]->AsArray()) {
      const std::string file = entry->AsString();
      // Absolute paths go into the chain as they are, without a check that the file exists.
      if (!file.empty() && file.front() == '/') {
        files.push_back(file);
      } else if (auto font = resources ? resources->Load<Font>(file) : nullptr) {
        // The other font's whole chain is inserted at this place, so the result is flat: an alias
        // of two files followed by one absolute path gives three entries in that order.
        files.insert(files.end(), font->files().begin(), font->files().end());
      } else {
        // One entry that can't be loaded rejects the whole alias. Without resources, that means
        // every entry that isn't an absolute path.
        throw std::runtime_error("font \"" + file + "\" cannot be found");
      }
    }
    return std::make_shared<Font>(std::move(name), std::move(files));
  } catch (const std::exception& e) {
    *error = e.what();
    return nullptr;
  }
}

// The asset of `kind` in `bytes`; `file` is where they came from (empty for patch bytes).
std::shared_ptr<Asset> Decode(AssetKind kind, std::vector<uint8_t> bytes, std::string name,
                              const std::filesystem::path& file, Resources* resources,
                              std::string* error) {
  // error must point to a string, as several cases write to it directly.
  switch (kind) {
    case AssetKind::Text:
      return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
    case AssetKind::Texture: {
      auto texture = Texture2D::Decode(std::move(name), bytes);
      if (!texture) *error = "not a PNG or JPEG picture";
      return texture;
    }
    case AssetKind::AudioClip: {
      auto clip = AudioClip::Decode(std::move(name), std::move(bytes));
      if (!clip) *error = "not a WAV or Ogg Vorbis sound";
      return clip;
    }
    case AssetKind::Font:
      // Bytes without a file have no extension to go by, so an opening brace marks them as an
      // alias.
      if (file.string().ends_with(".font.json") ||
          (file.empty() && !bytes.empty() && bytes[0] == '{')) {
        return ParseFontAlias(std::move(name), bytes, resources, error);
      }
      // The font keeps just the file's path; the bytes read are dropped.
      return std::make_shared<Font>(std::move(name), std::vector<std::string>{file.string()});
    case AssetKind::Material:
      return Material::Parse(std::move(name), Text(bytes), error);
    case AssetKind::Atlas:
      // The atlas parser takes the resources by reference, so null has to be turned away here; the
      // template parser below takes a pointer.
      if (!resources) {
        *error = "an atlas needs the resources for its image";
        return nullptr;
      }
      return SpriteAtlas::Parse(std::move(name), Text(bytes), *resources, error);
    case AssetKind::Template:
    case AssetKind::Scene:
      return Template::Parse(std::move(name), Text(bytes), resources, error);
    case AssetKind::Sprite:
      *error = "sprites are loaded through their atlas";
      return nullptr;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
  // One read of the whole file: a byte at a time made loading a screen's art slow.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so tellg gives the size.
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  // tellg returns -1 on failure, which would become a huge size in the cast below.
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

// The order is a preference: Find tries the extensions from left to right, so with both
// Data/a.json and Data/a.txt present, the text asset "Data/a" is the .json file.
const std::vector<std::string_view>& Resources::Extensions(AssetKind kind) {
  static const std::vector<std::string_view> kText = {".json", ".txt", ".bytes"};
  static const std::vector<std::string_view> kTexture = {".png", ".jpg", ".jpeg"};
  static const std::vector<std::string_view> kAtlas = {".atlas.json"};
  static const std::vector<std::string_view> kFont = {".ttf", ".otf", ".ttc", ".font.json"};
  static const std::vector<std::string_view> kClip = {".wav", ".ogg"};
  static const std::vector<std::string_view> kMaterial = {".mat.json"};
  static const std::vector<std::string_view> kTemplate = {".tpl.json"};
  static const std::vector<std::string_view> kScene = {".scene.json"};
  static const std::vector<std::string_view> kNone;
  switch (kind) {
    case AssetKind::Text:
      return kText;
    case AssetKind::Texture:
      return kTexture;
    case AssetKind::Atlas:
      return kAtlas;
    case AssetKind::Font:
      return kFont;
    case AssetKind::AudioClip:
      return kClip;
    case AssetKind::Material:
      return kMaterial;
    case AssetKind::Template:
      return kTemplate;
    case AssetKind::Scene:
      return kScene;
    case AssetKind::Sprite:
      // A sprite has no file of its own, so no extension can match.
      return kNone;
  }
  return kNone;
}

void Resources::BuildIndex() {
  exact_.clear();
  folded_.clear();
  // Set before the folder is checked, so a missing root leaves an empty index and isn't looked for
  // again at each lookup.
  indexed_ = true;
  std::error_code ec;
  if (root_.empty() || !std::filesystem::is_directory(root_, ec)) return;
  // The error_code forms keep the walk from throwing; a folder that can't be read ends it, and
  // what was indexed so far stays in use.
  for (auto it = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::follow_directory_symlink, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The keys are relative to the root with forward slashes on every platform, the form that
    // asset paths are written in.
    const std::string relative = it->path().lexically_relative(root_).generic_string();
    exact_.emplace(relative, relative);
    // A list, because names such as UI/A.png and ui/a.png can both exist where the file system
    // tells case apart, and they fold to one key.
    folded_[Lower(relative)].push_back(relative);
  }
}

std::optional<std::string> Resources::Find(std::string_view path, AssetKind kind) {
  // All extensions are tried with exact case before case is ignored, so an exact .txt wins over a
  // .json that differs in case.
  for (std::string_view ext : Extensions(kind)) {
    std::string candidate = std::string(path) + std::string(ext);
    if (exact_.contains(candidate)) return candidate;
  }
  // Matches are gathered over all extensions, so "ui/main" with UI/Main.png and UI/Main.jpg on
  // disk counts as ambiguous, and neither is picked.
  std::vector<std::string> matches;
  for (std::string_view ext : Extensions(kind)) {
    auto it = folded_.find(Lower(std::string(path) + std::string(ext)));
    if (it != folded_.end()) matches.insert(matches.end(), it->second.begin(), it->second.end());
  }
  if (matches.size() == 1) {
    Log::Warning("resource \"" + std::string(path) + "\" found only by ignoring letter case: \"" +
                 matches.front() + "\"");
    return matches.front();
  }
  if (matches.size() > 1) {
    Log::Error("resource \"" + std::string(path) +
               "\" is ambiguous when letter case is ignored: \"" + matches[0] + "\" and \"" +
               matches[1] + "\"");
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, AssetKind kind) {
  if (!indexed_) BuildIndex();
  // The path as given comes first, so a file inside the language folder wins over the shared one.
  if (auto found = Find(path, kind)) return root_ / *found;
  const std::size_t slash = path.find('/');
  // For "fr/UI/Logo" the second try is "UI/Logo". The folder must match a listed one exactly,
  // letter case included.
  if (slash != std::string_view::npos &&
      std::find(kLanguageFolders.begin(), kLanguageFolders.end(), path.substr(0, slash)) !=
          kLanguageFolders.end()) {
    if (auto found = Find(path.substr(slash + 1), kind)) return root_ / *found;
  }
  return std::nullopt;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, AssetKind kind) {
  if (kind == AssetKind::Sprite) {
    // Splits at the last colon: "UI/Icons:coin" is the sprite "coin" of the atlas "UI/Icons".
    const std::size_t colon = path.rfind(':');
    if (colon == std::string_view::npos) {
      Log::Error("sprite \"" + std::string(path) + "\" is not written Atlas:name");
      return nullptr;
    }
    const std::string_view tag = path.substr(0, colon);
    // When atlasRequest_ is set, it supplies the atlas in place of a load from the folder.
    auto atlas = atlasRequest_ ? atlasRequest_(tag) : Load<SpriteAtlas>(tag);
    if (!atlas) return nullptr;
    auto sprite = atlas->GetSprite(path.substr(colon + 1));
    if (!sprite)
      Log::Error("atlas \"" + atlas->name() + "\" has no sprite \"" +
                 std::string(path.substr(colon + 1)) + "\"");
    return sprite;
  }
  const auto file = Resolve(path, kind);
  if (!file) {
    Log::Error("no " + std::string(AssetKindName(kind)) + " resource \"" + std::string(path) +
               "\"");
    return nullptr;
  }
  auto bytes = ReadFileBytes(*file);
  if (!bytes) {
    Log::Error("cannot read " + file->string());
    return nullptr;
  }
  std::string error;
  // The asset is named after the path asked for, even if the file was found by ignoring case or
  // dropping the language folder. It isn't stored here, so another call that gets this far reads
  // and decodes the file again.
  auto asset = Decode(kind, std::move(*bytes), std::string(path), *file, this, &error);
  if (!asset && !error.empty()) Log::Error(file->string() + ": " + error);
  return asset;
}

std::shared_ptr<Asset> AssetFromBytes(AssetKind kind, std::vector<uint8_t> bytes,
                                      std::string name) {
  std::string error;
  // Works without a world too; then atlases fail, and so do font aliases that name other font
  // assets.
  Resources* resources = World::Current() ? &World::Current()->resources() : nullptr;
  // name is copied, not moved, since the log line below still needs it. The empty path tells
  // Decode that there is no file.
  auto asset = Decode(kind, std::move(bytes), name, {}, resources, &error);
  if (!asset && !error.empty()) Log::Error(name + ": " + error);
  return asset;
}

namespace Assets {
std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind) {
  // Needs a running world, unlike AssetFromBytes, which does without one.
  return World::Get().resources().Load(path, kind);
}
}  // namespace Assets

}  // namespace rt
