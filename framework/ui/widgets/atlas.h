#pragma once
// Sprite atlases as screens use them: the sprites of an atlas by name, and the loader that
// answers every atlas lookup of sprites through the language-aware resource loader.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Sprite;
class SpriteAtlas;
}  // namespace rt

namespace xq {

class Atlas {
 public:
  std::shared_ptr<rt::SpriteAtlas> SpriteAtlas;
  std::vector<std::shared_ptr<rt::Sprite>> Sprites;
  std::vector<std::string> SpriteNames;  // parallel to Sprites
  std::map<std::string, std::shared_ptr<rt::Sprite>, std::less<>> Dics;

  // The atlas at `path` through the language-aware loader, its sprites listed by name and
  // Dics built; none when there is no such atlas.
  static std::shared_ptr<Atlas> Load(std::string_view path);

  // Builds Dics from the parallel lists, as after loading: a missing sprite logs
  // "null sprite for <name>" as an error and is left out; of a repeated name the first stays.
  void BuildDics();
  // The sprite of that name, or none.
  std::shared_ptr<rt::Sprite> GetSprite(std::string_view spriteName) const;
};

namespace AtlasLoader {
// From now on the running world's sprites find their atlas by its tag (its resource path)
// through the language-aware loader, each request logged as "请求图集<tag>".
void Init();
}  // namespace AtlasLoader

}  // namespace xq
