#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"
#include "runtime/core/host_bridge.h"

namespace xq {

// What the desktop host saw and sent: one JSON object per entry, kept in memory and, when a
// file is given, written to it as JSON lines as they happen. Safe from any thread.
class HostJournal {
 public:
  // A file that cannot be opened is logged and the journal stays in memory only.
  explicit HostJournal(const std::optional<std::filesystem::path>& file);

  void Add(const JObjectPtr& entry);
  // A copy of every entry so far, in order.
  std::vector<JObjectPtr> Entries() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::ofstream file_;
};

// How a value passed to the host is journaled: text, numbers and bools as themselves, bytes
// as {"bytes": count}, a report map as {key: {kind: text}}, the callback proxy as
// {"callback": interface}, nothing as null.
JTokenPtr JournalValue(const rt::HostValue& value);

}  // namespace xq
