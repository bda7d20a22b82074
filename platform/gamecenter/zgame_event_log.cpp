/*
 * Holds the current file's records in logList_ and rewrites that file, named by curId_, on each
 * addition. BeginUpload sets sending_; until the upload is settled, Add diverts records to a
 * pending list with its own file, so the file being sent keeps matching its batch. Settling
 * removes the sent records or keeps them, then merges the pending ones.
 */
#include "platform/gamecenter/zgame_event_log.h"

#include <algorithm>
#include <utility>

namespace xq {
namespace {

constexpr const char* kPendingPath = "zgame/event/pending";

JArrayPtr ReadArray(const ZGameFiles& files, const std::string& path) {
  const JTokenPtr token = files.ReadJson(path);
  return token && token->IsArray() ? token->AsArray() : std::make_shared<JArray>();
}

}  // namespace

ZGameEventLog::ZGameEventLog(const ZGameFiles& files, std::function<int64_t()> now)
    : files_(files),
      now_(std::move(now)),
      logList_(std::make_shared<JArray>()),
      pendingList_(std::make_shared<JArray>()) {}

void ZGameEventLog::Open() {
  const std::vector<int64_t> ids = files_.EventIds();
  logList_ = std::make_shared<JArray>();
  if (!ids.empty()) {
    JArrayPtr newest = ReadArray(files_, ZGameFiles::EventPath(ids.back()));
    if (newest->Count() < LOG_BATCH_LIMIT) {
      curId_ = ids.back();
      logList_ = newest;
    } else {
      TakeNewFile();
    }
  } else {
    TakeNewFile();
  }
  if (files_.Exists(kPendingPath)) {
    pendingList_ = ReadArray(files_, kPendingPath);
    MergePending();
  }
}

void ZGameEventLog::Add(const JObjectPtr& record) {
  if (sending_) {
    pendingList_->Add(record);
    files_.Write(kPendingPath, pendingList_->ToString());
    return;
  }
  RotateIfFull();
  logList_->Add(record);
  WriteCurrent();
}

void ZGameEventLog::RotateIfFull() {
  if (logList_->Count() < LOG_BATCH_LIMIT) return;
  const int64_t now = now_();
  for (const int64_t id : files_.EventIds()) {
    if (id == curId_) break;
    // Ids start from the creation time in seconds, so they also tell a file's age: at 2000000, ids
    // up to 790400 are deleted.
    if (id <= now - kOldFileAge) files_.Delete(ZGameFiles::EventPath(id));
  }
  TakeNewFile();
}

void ZGameEventLog::TakeNewFile() {
  // A taken id is counted up: if 1000 exists, the next file is 1001. The file itself appears only
  // with its first write.
  int64_t id = now_();
  while (files_.Exists(ZGameFiles::EventPath(id))) ++id;
  curId_ = id;
  logList_ = std::make_shared<JArray>();
}

void ZGameEventLog::WriteCurrent() const {
  files_.Write(ZGameFiles::EventPath(curId_), logList_->ToString());
}

void ZGameEventLog::MergePending() {
  if (pendingList_->Count() == 0) return;
  // Rotation happens before and after the merge, not during it, so a file can exceed the limit: 48
  // records plus 5 pending make 53, which BeginUpload later splits into 50 and 3.
  RotateIfFull();
  for (const JTokenPtr& record : pendingList_) logList_->Add(record);
  pendingList_ = std::make_shared<JArray>();
  // Written before the pending file is deleted, so a crash in between can repeat records but not
  // lose them.
  WriteCurrent();
  files_.Delete(kPendingPath);
  RotateIfFull();
}

std::optional<ZGameEventLog::Batch> ZGameEventLog::BeginUpload() {
  if (sending_) return std::nullopt;
  const std::vector<int64_t> ids = files_.EventIds();
  if (ids.empty()) return std::nullopt;
  sending_ = true;
  Batch batch;
  batch.fileId = ids.front();
  const JArrayPtr all = ReadArray(files_, ZGameFiles::EventPath(batch.fileId));
  if (all->Count() <= LOG_BATCH_LIMIT) {
    batch.logs = all;
    return batch;
  }
  batch.logs = std::make_shared<JArray>();
  batch.rest = std::make_shared<JArray>();
  for (int i = 0; i < all->Count(); ++i)
    ((i < LOG_BATCH_LIMIT) ? batch.logs : batch.rest)->Add((*all)[i]);
  return batch;
}

void ZGameEventLog::CancelUpload() {
  sending_ = false;
}

void ZGameEventLog::UploadFailed() {
  FinishUpload();
}

void ZGameEventLog::UploadDone(const Batch& batch) {
  // When the sent file is also the current one, the list in memory must change with it, or the
  // next Add would write the sent records back.
  const bool current = batch.fileId == curId_;
  if (!batch.rest) {
    files_.Delete(ZGameFiles::EventPath(batch.fileId));
    if (current) TakeNewFile();
  } else {
    files_.Write(ZGameFiles::EventPath(batch.fileId), batch.rest->ToString());
    if (current) logList_ = batch.rest;
  }
  FinishUpload();
}

void ZGameEventLog::FinishUpload() {
  MergePending();
  sending_ = false;
}

}  // namespace xq
