/*
 * Runs the hot update as a chain of callbacks. Init loads the local index, CheckUpdate posts a
 * check, and the reply names a full package, offers patches or starts a verification of the files
 * on disk. GotoPatchUpdate then works through the wanted patches one at a time, and a round that
 * changed something ends in a new check. Between these steps local_ holds what is recorded as
 * present, newIndex_ what is wanted and lastType_ how the list was made, so Init must come first.
 * The HTTP callbacks capture this, so the manager has to outlive its requests.
 */
#include "framework/update/update_manager.h"

#include <exception>
#include <memory>
#include <system_error>
#include <utility>

#include "framework/http/http_form.h"
#include "framework/storage/cipher_files.h"
#include "framework/storage/file_bytes.h"
#include "framework/storage/md5_util.h"
#include "framework/update/patch_index_json.h"
#include "framework/update/updater_log.h"

namespace xq {

namespace fs = std::filesystem;

UpdateManager::UpdateManager(Services services) : services_(std::move(services)) {}

void UpdateManager::Tell(const std::function<void(IUpdateListener&)>& call) {
  if (Listener == nullptr) return;
  try {
    call(*Listener);
  } catch (const std::exception& error) {
    UpdaterLog::LogException(error);
  } catch (...) {
    UpdaterLog::LogError("an update listener threw");
  }
}

void UpdateManager::Init(int32_t versionCode, bool enable) {
  isEnable_ = enable;
  if (!enable) return;
  VersionCode = versionCode;
  checked_ = false;
  // An empty index stands in when there is no file or it is rejected, so later steps can
  // dereference local_, and PatchVersionCode gives 0 rather than -1.
  local_ = PatchIndex{};
  const fs::path indexFile = FileOf(std::string(INDEX_FILE_NAME));
  std::error_code error;
  if (!fs::exists(indexFile, error)) return;
  std::optional<PatchIndex> stored;
  if (const auto text = DESFileUtil::DefaultRead(indexFile)) {
    if (const JObjectPtr json = JObject::OptParse(*text, nullptr))
      stored = PatchIndexFromJson(json);
  }
  if (stored && stored->Version == versionCode) {
    local_ = std::move(stored);
    return;
  }
  UpdaterLog::LogWaring(stored ? "the patches belong to another version; deleting them"
                               : "the local patch index does not read; deleting the patches");
  WipeDownloadFolder();
}

// The index file lies in the same folder and goes with the patches; subfolders stay. A missing
// folder just gives an empty loop.
void UpdateManager::WipeDownloadFolder() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(services_.downloadDir, error)) {
    std::error_code ignored;
    if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
  }
  if (services_.onPatchesChanged) services_.onPatchesChanged();
}

void UpdateManager::CheckUpdate(const std::string& url, JObjectPtr customData,
                                IUpdateListener* listener) {
  // checked_ blocks a second call until the next Init. The check after a round calls PostCheck
  // directly and so is not held back by it.
  if (!isEnable_ || checked_) return;
  CheckUpdateUrl = url;
  CustomData = std::move(customData);
  Listener = listener;
  checked_ = true;
  PostCheck();
}

void UpdateManager::PostCheck() {
  auto p = JObject::New();
  p->Add("version", VersionCode);
  p->Add("patchVersion", local_ ? local_->PatchVersion : 0);
  if (CustomData) {
    // CustomData is sent again by the check after a round, so the request gets copies and the
    // original stays as it was.
    for (const auto& [name, value] : *CustomData) p->Add(name, value->Copy());
  }
  HttpForm form;
  form.AddField("P", p->ToString());
  services_.http().Post(
      CheckUpdateUrl, form,
      [this](const std::optional<std::string>& error, const HttpTransfer& www) {
        OnCheckReply(error, www.Body());
      },
      nullptr, 0, services_.checkLimits);
}

void UpdateManager::OnCheckReply(const std::optional<std::string>& error, const std::string& body) {
  if (error) {
    Tell([&](IUpdateListener& l) { l.OnError(*error); });
    return;
  }
  const JObjectPtr reply = JObject::OptParse(body, nullptr);
  if (!reply) {
    Tell([](IUpdateListener& l) { l.OnError("the update check reply is not a JSON object"); });
    return;
  }
  // A text in "E" ends the check before "P" is looked at, even if both are present.
  if (const auto refusal = (*reply)["E"]->GetString()) {
    Tell([&](IUpdateListener& l) { l.OnError(*refusal); });
    return;
  }
  const JTokenPtr p = (*reply)["P"];
  if (!p->IsObject()) {
    Tell([](IUpdateListener& l) { l.OnError("the update check reply has no \"P\" object"); });
    return;
  }
  switch (static_cast<UpdateType>((*p)["Type"]->OptInt(-1))) {
    case UpdateType::Patch:
      lastType_ = UpdateType::Patch;
      // The state is stored before the listener hears of it, so the listener may call
      // GotoPatchUpdate from inside this callback.
      newIndex_ = PatchIndexFromReply(p, VersionCode);
      Tell([&](IUpdateListener& l) {
        l.OnFindPatchUpdate(newIndex_->PatchInfo, newIndex_->TotalPatchSize());
      });
      break;
    case UpdateType::MainPak:
      lastType_ = UpdateType::MainPak;
      mainPak_ = MainPakIndex{(*p)["Version"]->OptInt(VersionCode), (*p)["URL"]->OptString(""),
                              (*p)["Info"]->OptString("")};
      Tell([&](IUpdateListener& l) { l.OnFindMainUpdate(mainPak_->Info); });
      break;
    case UpdateType::NoUpdate:
      lastType_ = UpdateType::NoUpdate;
      // Must precede FindBrokenPatches, which replaces this index's Patches with the broken ones.
      // In that case the listener gets OnFindPatchUpdate first and OnVerifyFail after it.
      newIndex_ = PatchIndexFromReply(p, VersionCode);
      Tell([](IUpdateListener& l) { l.OnVerifyStart(); });
      if (FindBrokenPatches()) {
        Tell([](IUpdateListener& l) { l.OnVerifyFail(); });
      } else {
        Tell([](IUpdateListener& l) { l.OnVerifySuccess(); });
        Tell([](IUpdateListener& l) { l.OnPassUpdate(); });
      }
      break;
    default:
      break;
  }
}

bool UpdateManager::FindBrokenPatches() {
  std::vector<PatchIndex::Entry> broken;
  for (const auto& [name, patch] : local_->Patches) {
    const fs::path file = FileOf(name);
    std::error_code error;
    const bool exists = fs::is_regular_file(file, error);
    // Right for a deletion: it is broken while its file still exists. For other patches the digest
    // decides, and a missing or unreadable file has none, so it counts as broken.
    bool isBroken = exists;
    if (!patch.NeedDelete()) {
      const auto digest = exists ? MD5Util::GetMD5ForFile(file) : std::nullopt;
      isBroken = !digest || !MD5Util::EqualIgnoreCase(*digest, patch.MD5);
    }
    if (isBroken) broken.emplace_back(name, patch);
  }
  if (broken.empty()) return false;
  newIndex_->Patches = std::move(broken);
  Tell([&](IUpdateListener& l) {
    l.OnFindPatchUpdate(newIndex_->PatchInfo, newIndex_->TotalPatchSize());
  });
  return true;
}

void UpdateManager::GoToMainUpdate() {
  if (isEnable_ && mainPak_ && services_.openUrl) services_.openUrl(mainPak_->URL);
}

void UpdateManager::GotoPatchUpdate() {
  if (!isEnable_ || !newIndex_ || !local_) return;
  // After a NoUpdate answer the list already holds the broken patches. They carry the local
  // versions, so FilterNewPatches would drop them: 2 is not below 2.
  auto list = lastType_ == UpdateType::NoUpdate ? newIndex_->Patches
                                                : FilterNewPatches(*newIndex_, *local_);
  roundChanged_ = false;
  DownloadFrom(std::move(list), 0);
}

// Handles the list from next onward, with one request in flight at a time. For delete a, fetch b,
// delete c, the first call removes a and requests b; b's completion calls again with next = 2,
// which removes c and reaches FinishRound.
void UpdateManager::DownloadFrom(std::vector<PatchIndex::Entry> list, size_t next) {
  const int total = static_cast<int>(list.size());
  // Deletions need no request: they run on at once, up to the next download.
  for (; next < list.size() && list[next].second.NeedDelete(); ++next) {
    const auto& [name, patch] = list[next];
    std::error_code ignored;
    const bool removed = fs::remove(FileOf(name), ignored);
    const Patch* recorded = local_->Find(name);
    // A deletion that is already recorded and has no file left changes nothing, so a server
    // repeating it does not trigger another check.
    const bool recordChanges = recorded == nullptr || !(*recorded == patch);
    roundChanged_ = roundChanged_ || removed || recordChanges;
    Tell([&](IUpdateListener& l) {
      l.OnPatchDownloadProgress(name, 1.0f, static_cast<int>(next) + 1, total);
    });
    if (recordChanges) {
      local_->UpdatePatch(name, patch);
      WriteLocalIndex();
    }
  }
  if (next == list.size()) return FinishRound();
  // Copies, because list moves into the completion callback while the progress callback needs the
  // name as well.
  const std::string name = list[next].first;
  const Patch patch = list[next].second;
  const int current = static_cast<int>(next) + 1;
  const std::string url = newIndex_->PatchUrl(name, patch);
  // The runner reports progress once more after completion; by then this patch is stored and
  // the flow has moved on, so that late report is dropped.
  auto finished = std::make_shared<bool>(false);
  services_.http().Get(
      url,
      [this, list = std::move(list), next, name, patch, current, total, finished](
          const std::optional<std::string>& error, const HttpTransfer& www) mutable {
        *finished = true;
        // A failure ends the round without FinishRound. Patches stored so far stay in the local
        // index, so a new GotoPatchUpdate on an offered list skips them.
        if (error) {
          Tell([&](IUpdateListener& l) { l.OnPatchDownloadFail(*error); });
          return;
        }
        if (!StoreDownloaded(name, patch, www.Body())) return;
        Tell([&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, 1.0f, current, total); });
        DownloadFrom(std::move(list), next + 1);
      },
      [this, name, current, total, finished](float progress) {
        if (*finished) return;
        Tell(
            [&](IUpdateListener& l) { l.OnPatchDownloadProgress(name, progress, current, total); });
      },
      0, services_.patchLimits);
}

// The check after a round verifies what it changed. A service that keeps offering what the
// client has would otherwise be asked again at once, for ever.
void UpdateManager::FinishRound() {
  // A new index has Version -1, so with version code 5 the first finished round counts as changed
  // even if its list was empty. Repeating the same offer then finds nothing different and stops.
  const bool changed = roundChanged_ || local_->Version != VersionCode ||
                       local_->PatchVersion != newIndex_->PatchVersion;
  if (changed) {
    // Set before PostCheck, which sends local_->PatchVersion; with the old number the service
    // would be told of the state before this round.
    local_->Version = VersionCode;
    local_->PatchVersion = newIndex_->PatchVersion;
    WriteLocalIndex();
    if (services_.onPatchesChanged) services_.onPatchesChanged();
  }
  Tell([](IUpdateListener& l) { l.OnPatchDownloadFinish(); });
  if (changed) {
    PostCheck();
  } else {
    UpdaterLog::Log("the offered patches are the ones already here; no further update check");
  }
}

bool UpdateManager::StoreDownloaded(const std::string& name, const Patch& patch,
                                    const std::string& bytes) {
  // The digest is taken from the bytes in memory, so a mismatch leaves the existing file and its
  // record untouched.
  if (!MD5Util::EqualIgnoreCase(MD5Util::GetMD5(bytes), patch.MD5)) {
    UpdaterLog::LogError("the download of " + name + " does not match its MD5; discarded");
    Tell([&](IUpdateListener& l) { l.OnPatchDownloadFail("MD5 mismatch: " + name); });
    return false;
  }
  std::error_code error;
  fs::create_directories(services_.downloadDir, error);
  if (!WriteFileReplacing(FileOf(name), bytes)) {
    Tell([&](IUpdateListener& l) { l.OnPatchDownloadFail("cannot write the patch " + name); });
    return false;
  }
  // The file comes first and the record second. If the client stops in between, the patch is
  // unrecorded and is fetched again, instead of being recorded without its file.
  local_->UpdatePatch(name, patch);
  WriteLocalIndex();
  roundChanged_ = true;
  return true;
}

// Called after each stored patch or changed deletion, so an interrupted round keeps its progress.
// A failed write is only logged: the flow goes on with local_ in memory, and the next Init reads
// whatever is on disk.
void UpdateManager::WriteLocalIndex() {
  std::error_code error;
  fs::create_directories(services_.downloadDir, error);
  if (!DESFileUtil::DefaultWrite(FileOf(std::string(INDEX_FILE_NAME)),
                                 PatchIndexToJson(*local_)->ToString())) {
    UpdaterLog::LogError("cannot write the local patch index");
  }
}

}  // namespace xq
