/*
 * Keeps an object's members in a vector, for their order, and looks them up through Find, which
 * reading, storing, removing and merging share. Small objects are scanned; larger ones get index_,
 * a map from name to position that Find builds when first needed. Store extends that map when it
 * appends, while Remove and Clear drop it.
 */
#include "framework/json/jobject.h"

#include "framework/json/jarray.h"
#include "framework/json/json_writer.h"
#include "framework/json/jvalue.h"

namespace xq {
namespace {

// Objects this small are searched member by member; larger ones get a name index.
constexpr size_t kIndexedFrom = 16;

}  // namespace

JObjectPtr JObject::Parse(std::string_view json) {
  JTokenPtr parsed = JToken::Parse(json);
  return parsed ? parsed->GetObject() : nullptr;
}

JObjectPtr JObject::OptParse(std::string_view json) {
  return OptParse(json, std::make_shared<JObject>());
}

// Valid text whose top value is an array also gives def.
JObjectPtr JObject::OptParse(std::string_view json, JObjectPtr def) {
  JTokenPtr parsed = JToken::OptParse(json, nullptr);
  if (parsed && parsed->IsObject()) return parsed->GetObject();
  return def;
}

long JObject::Find(std::string_view key) const {
  // An object with 15 members is scanned; with 16, the first search builds the index, even from a
  // const method, as index_ is mutable.
  if (members_.size() < kIndexedFrom) {
    for (size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].first == key) return static_cast<long>(i);
    }
    return -1;
  }
  if (!index_) {
    index_ = std::make_unique<std::unordered_map<std::string, size_t>>();
    index_->reserve(members_.size() * 2);
    for (size_t i = 0; i < members_.size(); ++i) index_->emplace(members_[i].first, i);
  }
  auto found = index_->find(std::string(key));
  return found == index_->end() ? -1 : static_cast<long>(found->second);
}

void JObject::Store(std::string key, JTokenPtr value) {
  if (!value) value = std::make_shared<JNull>();
  value->SetName(key);
  long at = Find(key);
  if (at >= 0) {
    members_[static_cast<size_t>(at)].second = std::move(value);
    return;
  }
  // Must come before the append: members_.size() is then the new member's position, and key has
  // not been moved away yet.
  if (index_) index_->emplace(key, members_.size());
  members_.emplace_back(std::move(key), std::move(value));
}

JTokenPtr JObject::operator[](std::string_view key) const {
  long at = Find(key);
  if (at < 0) return std::make_shared<JNone>(std::string(key));
  return members_[static_cast<size_t>(at)].second;
}

JTokenPtr JObject::operator[](int index) const {
  return (*this)[std::to_string(index)];
}

void JObject::Set(std::string_view key, JTokenPtr value) {
  Store(std::string(key), std::move(value));
}

void JObject::Set(int index, JTokenPtr value) {
  Store(std::to_string(index), std::move(value));
}

bool JObject::Remove(std::string_view key) {
  long at = Find(key);
  if (at < 0) return false;
  members_.erase(members_.begin() + at);
  // Erasing moves the later members down by one, so the positions in the index no longer hold. The
  // next Find on a large enough object builds a new one.
  index_.reset();
  return true;
}

void JObject::Clear() {
  members_.clear();
  index_.reset();
}

std::vector<std::string> JObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(members_.size());
  for (const auto& member : members_) keys.push_back(member.first);
  return keys;
}

JObjectPtr JObject::Merge(const JObjectPtr& other) {
  JObjectPtr self = GetObject();
  // Merging an object with itself changes nothing; past this check, Store cannot alter the list
  // that the loop walks.
  if (!other || other.get() == this) return self;
  // Merging {"a":{"y":3},"b":[4]} into {"a":{"x":1},"b":2} gives {"a":{"x":1,"y":3},"b":[4]}.
  for (const auto& [key, theirs] : other->members_) {
    long at = Find(key);
    if (at >= 0) {
      const JTokenPtr& ours = members_[static_cast<size_t>(at)].second;
      if (ours->IsObject() && theirs->IsObject()) {
        ours->GetObject()->Merge(theirs->GetObject());
        continue;
      }
      if (ours->IsArray() && theirs->IsArray()) {
        ours->GetArray()->Merge(theirs->GetArray());
        continue;
      }
    }
    // The copy keeps the trees apart: Store renames the token it is given, which would otherwise
    // still belong to other.
    Store(key, theirs->Copy());
  }
  return self;
}

JObjectPtr JObject::ToJson() const {
  return GetObject();
}

JTokenPtr JObject::Copy() const {
  return CopyTree(*this);
}

std::string JObject::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.TakeText();
}

void JObject::Write(JsonWriter& writer) const {
  writer.WriteObjectStart();
  for (const auto& [key, value] : members_) {
    writer.WritePropertyName(key);
    value->Write(writer);
  }
  writer.WriteObjectEnd();
}

void JObject::TakeNested(std::vector<JTokenPtr>& out) {
  // Scalars stay behind, since they hold nothing nested; the null test skips slots that an earlier
  // call emptied.
  for (auto& member : members_)
    if (member.second && (member.second->IsArray() || member.second->IsObject()))
      out.push_back(std::move(member.second));
}

}  // namespace xq
