#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/http/http_manager.h"
#include "runtime/assets/asset.h"

namespace xq {

// Every packaged resource is loaded here: a downloaded patch file (a copy of the asset file,
// named by the resource path with "/" as "_!_") is preferred over the packaged one.
class UResources {
 public:
  // The cached asset of `path`; else the patch's asset (then cached); else the packaged one
  // (not cached). nullptr when there is none.
  static std::shared_ptr<rt::Asset> Load(std::string_view path, rt::AssetKind kind);
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(Load(path, T::kKind));
  }

  // The cached asset at once; otherwise the load runs on the next frame, once for every
  // caller waiting on the same path, and each callback gets its result (nullptr when none).
  using AssetCallback = std::function<void(std::shared_ptr<rt::Asset>)>;
  static void LoadAsync(std::string_view path, rt::AssetKind kind, AssetCallback callback);

  // The downloaded file of that name.
  static std::optional<std::filesystem::path> ReqFile(std::string_view name);

  // A packaged read-only data file: a downloaded file named like `name` without its extension
  // wins; nothing when neither exists.
  static std::optional<std::string> LoadStreamingAsset(std::string_view name);
  static void LoadStreamingAssetAsync(std::string_view name,
                                      std::function<void(std::optional<std::string>)> callback);

  // Local copies of web resources in `dir`, named by the hex MD5 of their URL. LoadAssetAsync
  // gives the copy when there is one (on the next frame), else downloads the URL.
  using UrlCallback =
      std::function<void(const std::optional<std::string>& error, const std::string& bytes)>;
  static void LoadAssetAsync(const std::filesystem::path& dir, const std::string& url,
                             UrlCallback callback);
  // Stores the bytes as the copy when there is none yet (making the folder); false on failure.
  static bool SaveAsset(const std::filesystem::path& dir, const std::string& url,
                        const std::string& bytes);
  static bool RemoveAsset(const std::filesystem::path& dir, const std::string& url);
  static std::filesystem::path AssetCachePath(const std::filesystem::path& dir,
                                              const std::string& url);
};

}  // namespace xq
