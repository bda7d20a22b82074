/*
 * Serves resources from downloaded patch files first and packaged ones second, and keeps local
 * copies of web resources by URL. The patch side shares state held in ResManager: the table of
 * downloaded files, the cache of patched assets and the queue of waiting callbacks. Asynchronous
 * asset loads gather in that queue and end in the synchronous Load. LoadAssetAsync stores nothing
 * it downloads, so callers keep a copy through SaveAsset.
 */
#include "framework/update/uresources.h"

#include <utility>

#include "framework/storage/file_bytes.h"
#include "framework/storage/md5_util.h"
#include "framework/update/patch_index.h"
#include "framework/update/res_manager.h"
#include "runtime/assets/resources.h"
#include "runtime/core/application.h"
#include "runtime/core/guard.h"
#include "runtime/core/main_thread.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

// Gives nullptr when the file is not downloaded, cannot be read or yields no asset, so that Load
// falls back to the packaged one in each case.
std::shared_ptr<rt::Asset> LoadFromPatch(ResManager& manager, std::string_view path,
                                         rt::AssetKind kind) {
  const auto found = manager.DownloadedFiles.find(FlattenResourcePath(path));
  if (found == manager.DownloadedFiles.end()) return nullptr;
  const auto bytes = ReadFileBytes(found->second);
  if (!bytes) return nullptr;
  auto asset = rt::AssetFromBytes(kind, std::vector<uint8_t>(bytes->begin(), bytes->end()),
                                  std::string(path));
  // The kind is part of the key because one path can be requested as different asset kinds. A
  // failure is not cached, so a later call tries again.
  if (asset) manager.CachedObjects[{std::string(path), kind}] = asset;
  return asset;
}

// The part of a file name before its extension: "language.txt" -> "language".
std::string_view Stem(std::string_view name) {
  return name.substr(0, name.rfind('.'));
}

}  // namespace

std::shared_ptr<rt::Asset> UResources::Load(std::string_view path, rt::AssetKind kind) {
  ResManager& manager = ResManager::Ins();
  if (const auto cached = manager.CachedObjects.find({std::string(path), kind});
      cached != manager.CachedObjects.end()) {
    return cached->second;
  }
  if (auto patched = LoadFromPatch(manager, path, kind)) return patched;
  return rt::Assets::Load(path, kind);
}

void UResources::LoadAsync(std::string_view path, rt::AssetKind kind, AssetCallback callback) {
  ResManager& manager = ResManager::Ins();
  const ResManager::Key key{std::string(path), kind};
  if (const auto cached = manager.CachedObjects.find(key); cached != manager.CachedObjects.end()) {
    if (callback) callback(cached->second);
    return;
  }
  // operator[] makes an empty list for a new key, so a size of one after the push marks the caller
  // that has to schedule the load. Null callbacks are queued and counted too.
  auto& waiting = manager.AsyncLoadingQueue[key];
  waiting.push_back(std::move(callback));
  if (waiting.size() > 1) return;  // the first caller's load serves everyone
  rt::NextFrame([key] {
    ResManager& owner = ResManager::Ins();
    const auto queued = owner.AsyncLoadingQueue.find(key);
    if (queued == owner.AsyncLoadingQueue.end()) return;  // the manager was remade meanwhile
    const auto callbacks = std::move(queued->second);
    // The entry is removed before the load and the callbacks run, so a callback that asks for the
    // same path again starts a new queue.
    owner.AsyncLoadingQueue.erase(queued);
    const auto asset = Load(key.first, key.second);
    for (const auto& call : callbacks) {
      if (call) rt::Guarded("a resource load callback", [&] { call(asset); });
    }
  });
}

std::optional<fs::path> UResources::ReqFile(std::string_view name) {
  ResManager& manager = ResManager::Ins();
  const auto found = manager.DownloadedFiles.find(name);
  if (found == manager.DownloadedFiles.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> UResources::LoadStreamingAsset(std::string_view name) {
  if (const auto patched = ReqFile(Stem(name))) {
    if (auto bytes = ReadFileBytes(*patched)) return bytes;
  }
  return ReadFileBytes(fs::path(rt::Application::streamingAssetsPath()) / name);
}

void UResources::LoadStreamingAssetAsync(std::string_view name,
                                         std::function<void(std::optional<std::string>)> callback) {
  rt::NextFrame([name = std::string(name), callback = std::move(callback)] {
    auto text = LoadStreamingAsset(name);
    if (callback) callback(std::move(text));
  });
}

fs::path UResources::AssetCachePath(const fs::path& dir, const std::string& url) {
  return dir / MD5Util::GetMD5(url);
}

void UResources::LoadAssetAsync(const fs::path& dir, const std::string& url, UrlCallback callback) {
  const fs::path copy = AssetCachePath(dir, url);
  std::error_code error;
  if (fs::is_regular_file(copy, error)) {
    // The file is read only on the next frame; a copy removed in between reaches the callback as
    // an error and starts no download.
    rt::NextFrame([copy, url, callback = std::move(callback)] {
      if (!callback) return;
      if (auto bytes = ReadFileBytes(copy)) {
        callback(std::nullopt, *bytes);
      } else {
        callback("cannot read the local copy of " + url, "");
      }
    });
    return;
  }
  HttpManager::Ins().SimpleGet(
      url, [callback = std::move(callback)](const std::optional<std::string>& failure,
                                            const HttpTransfer& www) {
        if (callback) callback(failure, www.Body());
      });
}

bool UResources::SaveAsset(const fs::path& dir, const std::string& url, const std::string& bytes) {
  const fs::path copy = AssetCachePath(dir, url);
  std::error_code error;
  // An existing copy is kept even when the new bytes differ; to replace it, call RemoveAsset
  // first.
  if (fs::exists(copy, error)) return true;
  fs::create_directories(dir, error);
  return WriteFileReplacing(copy, bytes);
}

bool UResources::RemoveAsset(const fs::path& dir, const std::string& url) {
  std::error_code error;
  // Removing a file that does not exist sets no error, so a missing copy counts as success.
  fs::remove(AssetCachePath(dir, url), error);
  return !error;
}

}  // namespace xq
