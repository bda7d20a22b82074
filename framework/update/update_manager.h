#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/http/http_manager.h"
#include "framework/json/jtoken.h"
#include "framework/update/patch_index.h"
#include "framework/update/update_listener.h"

namespace xq {

enum class UpdateType { NoUpdate = 0, MainPak = 1, Patch = 2 };

// A newer full package the service offers.
struct MainPakIndex {
  int32_t Version = 0;
  std::string URL;
  std::string Info = "默认整包更新公告";
};

// The hot-update client: asks the service for a newer package or newer patch files, downloads
// patches into the flat download folder and keeps the local patch index there (DES-enciphered
// with the installed "DESKey"). Every downloaded file is checked against its record's MD5
// before it is written.
class UpdateManager {
 public:
  struct Services {
    std::function<HttpManager&()> http;  // looked up at each use: the shared runner can be remade
    std::filesystem::path downloadDir;
    std::function<void()> onPatchesChanged;  // the resource layer re-reads the folder
    std::function<void(const std::string& url)> openUrl;
    // What the check's answer and one patch file may take; neither request has a time-out, so
    // the low-speed limit is what ends a dead one.
    HttpLimits checkLimits = {};
    HttpLimits patchLimits = {.maxReceivedBytes = 256 << 20, .maxBodyBytes = 256 << 20};
  };

  explicit UpdateManager(Services services);

  // The shared client of the running world, on the object "UpdateManager(AUTO)" (kept across
  // scene loads), over the shared HTTP runner and the resource layer's download folder.
  static UpdateManager& Ins();

  // When `enable` is false nothing else happens. Otherwise reads the local index; one that
  // belongs to another version code (or cannot be read) wipes the download folder.
  void Init(int32_t versionCode, bool enable);
  // At most one check per Init; the listener must outlive the flow it starts.
  void CheckUpdate(const std::string& url, JObjectPtr customData, IUpdateListener* listener);
  void GoToMainUpdate();
  void GotoPatchUpdate();

  // The local index's patch version; -1 without a local index (so always when disabled).
  int32_t PatchVersionCode() const { return local_ ? local_->PatchVersion : -1; }
  bool IsEnable() const { return isEnable_; }

 private:
  void PostCheck();
  void OnCheckReply(const std::optional<std::string>& error, const std::string& body);
  // True when a local patch is broken (missing or of another digest, or a deleted one still
  // there); the broken ones then become the patches to download, and the listener is told.
  bool FindBrokenPatches();
  void DownloadFrom(std::vector<PatchIndex::Entry> list, size_t next);
  void FinishRound();
  bool StoreDownloaded(const std::string& name, const Patch& patch, const std::string& bytes);
  void WriteLocalIndex();
  void WipeDownloadFolder();
  std::filesystem::path FileOf(const std::string& name) const {
    return services_.downloadDir / name;
  }

  // Listener operations run at the listener's own boundary: an exception is logged, not passed on.
  void Tell(const std::function<void(IUpdateListener&)>& call);

  Services services_;
  bool isEnable_ = false;
  int32_t VersionCode = 0;
  std::string CheckUpdateUrl;
  JObjectPtr CustomData;
  IUpdateListener* Listener = nullptr;
  std::optional<MainPakIndex> mainPak_;
  std::optional<PatchIndex> newIndex_;
  std::optional<PatchIndex> local_;
  UpdateType lastType_ = UpdateType::NoUpdate;
  bool checked_ = false;
  bool roundChanged_ = false;  // the patch round wrote or removed a file, or changed the index
};

}  // namespace xq
