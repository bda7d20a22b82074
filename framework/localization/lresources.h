#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/localization/localization.h"
#include "framework/update/uresources.h"

namespace xq {

// The resource loaders applied to the current language's folder ("zh/" + path). A text table
// exists only in its language's folder, so there is no fallback to another language's texts.
class LResources {
 public:
  static std::shared_ptr<rt::Asset> Load(std::string_view path, rt::AssetKind kind) {
    return UResources::Load(Localization::ConvertAssetPath(path), kind);
  }
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return UResources::Load<T>(Localization::ConvertAssetPath(path));
  }
  static void LoadAsync(std::string_view path, rt::AssetKind kind,
                        UResources::AssetCallback callback) {
    UResources::LoadAsync(Localization::ConvertAssetPath(path), kind, std::move(callback));
  }
  static std::optional<std::string> LoadStreamingAsset(std::string_view name) {
    return UResources::LoadStreamingAsset(Localization::ConvertAssetPath(name));
  }
  static void LoadStreamingAssetAsync(std::string_view name,
                                      std::function<void(std::optional<std::string>)> callback) {
    UResources::LoadStreamingAssetAsync(Localization::ConvertAssetPath(name), std::move(callback));
  }
};

}  // namespace xq
