/*
 * Keeps a record of host traffic as lines of JSON text, in memory and optionally in a file, with
 * one mutex over both so their order agrees. JournalValue turns call arguments into JSON that can
 * be stored in such an entry.
 */
#include "host/host_journal.h"

#include <system_error>

#include "runtime/core/log.h"

namespace xq {

HostJournal::HostJournal(const std::optional<std::filesystem::path>& file) {
  if (!file) return;
  // A failure to create the folder is not reported here; the open below then fails and is logged.
  std::error_code ec;
  if (file->has_parent_path()) std::filesystem::create_directories(file->parent_path(), ec);
  // Each run starts the file afresh.
  file_.open(*file, std::ios::binary | std::ios::trunc);
  if (!file_) rt::Log::Error("DesktopHost: cannot write the journal " + file->string());
}

void HostJournal::Add(const JObjectPtr& entry) {
  // Turned to text before the lock is taken, which keeps the locked part short; later changes to
  // the entry object do not reach the journal.
  std::string line = entry->ToString();
  std::lock_guard lock(mutex_);
  if (file_.is_open()) {
    file_ << line << '\n';
    file_.flush();
  }
  lines_.push_back(std::move(line));
}

std::vector<JObjectPtr> HostJournal::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<JObjectPtr> entries;
  entries.reserve(lines_.size());
  // Parsing anew gives the caller objects of its own, so changing them leaves the journal as it
  // was.
  for (const std::string& line : lines_) entries.push_back(JObject::Parse(line));
  return entries;
}

// The visitor needs an overload for each type a HostValue can hold. Bytes are reduced to their
// count, so three bytes become {"bytes": 3}, and a host object becomes the text "object".
JTokenPtr JournalValue(const rt::HostValue& value) {
  struct Visitor {
    JTokenPtr operator()(std::monostate) const { return JNull::New(); }
    JTokenPtr operator()(const std::string& text) const { return JToken::Create(text); }
    JTokenPtr operator()(int32_t number) const { return JToken::Create(number); }
    JTokenPtr operator()(int64_t number) const { return JToken::Create(number); }
    JTokenPtr operator()(bool on) const { return JToken::Create(on); }
    JTokenPtr operator()(double number) const { return JToken::Create(number); }
    JTokenPtr operator()(const rt::HostBytes& bytes) const {
      const JObjectPtr object = JObject::New();
      object->Add("bytes", static_cast<int64_t>(bytes.size()));
      return object;
    }
    JTokenPtr operator()(const rt::HostMap& map) const {
      const JObjectPtr object = JObject::New();
      for (const auto& [key, boxed] : map.entries) {
        const JObjectPtr entry = JObject::New();
        entry->Add(rt::HostBoxKindName(boxed.kind), boxed.text);
        object->Add(key, entry);
      }
      return object;
    }
    JTokenPtr operator()(const std::shared_ptr<rt::HostCallbackProxy>& proxy) const {
      const JObjectPtr object = JObject::New();
      object->Add("callback", proxy ? proxy->interfaceName() : std::string());
      return object;
    }
    JTokenPtr operator()(const std::shared_ptr<rt::HostObject>&) const {
      return JToken::Create("object");
    }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace xq
