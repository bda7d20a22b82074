#pragma once
// A picture loaded once from a URL (server data names it), through the resource loader's URL
// cache in `Dir`: the cached copy when there is one, else a download that is then saved there.
// A picture larger than kMaxSide on a side is refused from its header, before decoding.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class Texture2D;
}

namespace xq {

class DownloadTexture {
 public:
  static constexpr int kMaxSide = 4096;

  DownloadTexture(std::filesystem::path dir, std::string url);
  ~DownloadTexture();
  DownloadTexture(const DownloadTexture&) = delete;
  DownloadTexture& operator=(const DownloadTexture&) = delete;

  std::string URL;
  std::filesystem::path Dir;
  std::shared_ptr<rt::Texture2D> Pic;

  // Only the cached copy: nothing is downloaded on the main thread.
  void Load();
  // Runs onDone once the picture is stored or has failed (at once when it is already loaded
  // or there is no URL). Nothing runs for an object destroyed meanwhile.
  void LoadAsync(std::function<void()> onDone);

 private:
  void Store(const std::optional<std::string>& error, const std::string& bytes, bool save);

  std::shared_ptr<bool> alive_;
};

// A PNG's or JPEG's width and height from its header; none for anything else.
std::optional<std::pair<int, int>> PictureSize(std::string_view bytes);

}  // namespace xq
