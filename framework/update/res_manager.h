#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/assets/asset.h"

namespace xq {

// The state behind the resource layer: the files of the download folder and the assets loaded
// from them. The shared instance lives on the object "ResManager(AUTO)", which survives scene
// loads; one frame after every scene load its cache is emptied.
class ResManager {
 public:
  using Key = std::pair<std::string, rt::AssetKind>;  // resource path, asset kind
  using LoadCallback = std::function<void(std::shared_ptr<rt::Asset>)>;

  explicit ResManager(std::filesystem::path downloadDir);

  // The shared instance of the running world, over "<persistent folder>/Update/".
  static ResManager& Ins();

  // Forgets the files and the cached assets, makes the folder when missing and enters each
  // file under its name. Loads waiting in AsyncLoadingQueue stay and see the new files.
  void ReadDownloadDir();
  void ClearCache() { CachedObjects.clear(); }

  const std::filesystem::path& DownloadDir() const { return downloadDir_; }

  std::map<std::string, std::filesystem::path, std::less<>> DownloadedFiles;
  std::map<Key, std::shared_ptr<rt::Asset>> CachedObjects;
  std::map<Key, std::vector<LoadCallback>> AsyncLoadingQueue;

 private:
  std::filesystem::path downloadDir_;
};

}  // namespace xq
