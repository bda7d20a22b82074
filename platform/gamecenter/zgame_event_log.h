#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "framework/json/jtoken.h"
#include "platform/gamecenter/zgame_files.h"

namespace xq {

// The event log of the game-center client: numbered files of at most about fifty records
// each, uploaded oldest first, one upload at a time. Records logged while an upload is in
// flight wait in "zgame/event/pending" and join the log afterwards, so none is lost.
class ZGameEventLog {
 public:
  static constexpr int LOG_BATCH_LIMIT = 50;
  static constexpr int64_t kOldFileAge = 14 * 24 * 3600;  // removed at rotation from this age

  // One upload: the first records of the oldest file, and what is left of it.
  struct Batch {
    int64_t fileId = 0;
    JArrayPtr logs;
    JArrayPtr rest;  // null when the whole file is sent
  };

  ZGameEventLog(const ZGameFiles& files, std::function<int64_t()> now);

  // Takes up the newest file when it still has room, and the records left pending.
  void Open();
  void Add(const JObjectPtr& record);

  // Marks an upload in flight and gives its batch; nothing while one is in flight or when
  // there is no log file.
  std::optional<Batch> BeginUpload();
  // The upload did not start after all.
  void CancelUpload();
  // The link failed: the file stays for the next try.
  void UploadFailed();
  // The service took the batch (or refused it, which drops it too).
  void UploadDone(const Batch& batch);

 private:
  void RotateIfFull();
  void MergePending();
  void TakeNewFile();
  void WriteCurrent() const;
  void FinishUpload();

  const ZGameFiles& files_;
  std::function<int64_t()> now_;
  JArrayPtr logList_;
  JArrayPtr pendingList_;
  int64_t curId_ = 0;
  bool sending_ = false;
};

}  // namespace xq
