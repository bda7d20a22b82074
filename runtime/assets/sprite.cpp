/*
 * Reads atlas files into sprites and makes sprites from whole textures. Parse loads the one image
 * of the atlas, then cuts a Sprite from it for each entry, and all of them share that texture. A
 * problem in the file is thrown inside Parse and caught there, so the caller gets either a
 * complete atlas or nullptr with the reason.
 */
#include "runtime/assets/sprite.h"

#include <stdexcept>

#include "framework/json/jtoken.h"
#include "runtime/assets/resources.h"

namespace rt {
namespace {

// Reads the whole list before comparing its length, so a list that is too long is refused as well
// as one too short; `what` names the culprit in the message, such as "Button_Close.rect".
std::vector<float> Numbers(const xq::JTokenPtr& token, std::size_t count, std::string_view what) {
  std::vector<float> out;
  const xq::JArrayPtr array = token->AsArray();
  for (const xq::JTokenPtr& item : *array) out.push_back(item->AsFloat());
  if (out.size() != count) {
    throw std::runtime_error(std::string(what) + " needs " + std::to_string(count) + " numbers");
  }
  return out;
}

// Keeps the slash, so that a file name can be appended directly: "UI/Menu" gives "UI/", and "Menu"
// gives an empty text.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string WithoutExtension(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

}  // namespace

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
               SpriteBorder border)
    : Asset(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture) {
  // The size and the name are taken before the texture is moved into the sprite below.
  const Rect rect{0, 0, static_cast<float>(texture->width()),
                  static_cast<float>(texture->height())};
  std::string name = texture->name();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string name, std::string_view json,
                                                Resources& resources, std::string* error) {
  try {
    const xq::JObjectPtr root = xq::JObject::Parse(json);
    if (!root) throw std::runtime_error("empty file");
    const std::string image = (*root)["image"]->AsString();
    // Resources finds files by path without extension, so atlas "UI/Menu" with image "Buttons.png"
    // asks for the texture "UI/Buttons".
    const std::string imagePath = FolderOf(name) + WithoutExtension(image);
    auto texture = resources.Load<Texture2D>(imagePath);
    if (!texture) throw std::runtime_error("its image \"" + image + "\" cannot be read");
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    for (const auto& [spriteName, entry] : *(*root)["sprites"]->AsObject()) {
      const std::vector<float> r = Numbers((*entry)["rect"], 4, spriteName + ".rect");
      Vec2 pivot{0.5f, 0.5f};
      if ((*entry)["pivot"]->IsValid()) {
        const auto p = Numbers((*entry)["pivot"], 2, spriteName + ".pivot");
        pivot = {p[0], p[1]};
      }
      SpriteBorder border;
      if ((*entry)["border"]->IsValid()) {
        const auto b = Numbers((*entry)["border"], 4, spriteName + ".border");
        border = {b[0], b[1], b[2], b[3]};
      }
      // The sprite's own name carries the atlas, as in "UI/Menu:Button_Close", while the map is
      // keyed by the short name that GetSprite takes.
      sprites[spriteName] = std::make_shared<Sprite>(name + ":" + spriteName, texture,
                                                     Rect{r[0], r[1], r[2], r[3]}, pivot, border);
    }
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), std::move(sprites));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second;
}

// Sorted by name, as the map keeps them, not in the order of the file.
std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  for (const auto& entry : sprites_) out.push_back(entry.first);
  return out;
}

}  // namespace rt
