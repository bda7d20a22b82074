/*
 * Implements the JSON array token over a vector of shared token pointers. Reads by index, Set and
 * RemoveAt pass through CheckedIndex, so a bad position throws before anything changes; string
 * keys are parsed to a number first. Merge and Write descend into nested tokens.
 */
#include "framework/json/jarray.h"

#include <algorithm>

#include "framework/json/jobject.h"
#include "framework/json/json_writer.h"
#include "framework/json/jvalue.h"
#include "framework/json/number_text.h"

namespace xq {

JArrayPtr JArray::Parse(std::string_view json) {
  JTokenPtr parsed = JToken::Parse(json);
  return parsed ? parsed->GetArray() : nullptr;
}

JArrayPtr JArray::OptParse(std::string_view json) {
  return OptParse(json, std::make_shared<JArray>());
}

// `def` is also returned for valid JSON whose root is not an array, such as an object.
JArrayPtr JArray::OptParse(std::string_view json, JArrayPtr def) {
  JTokenPtr parsed = JToken::OptParse(json, nullptr);
  if (parsed && parsed->IsArray()) return parsed->GetArray();
  return def;
}

size_t JArray::CheckedIndex(long long index) const {
  // The size is cast to signed so that -1 compares as negative. With 3 items, 0 to 2 pass.
  if (index < 0 || index >= static_cast<long long>(items_.size())) {
    throw JIndexOutOfRangeException(index, static_cast<long long>(items_.size()), Name());
  }
  return static_cast<size_t>(index);
}

// A key such as "2" reads item 2; a key that is no integer is reported as a wrong kind of access,
// not as a bad index.
JTokenPtr JArray::operator[](std::string_view key) const {
  auto index = number_text::ParseInt(key);
  if (!index) ThrowWrongKind("Get[string]");
  return items_[CheckedIndex(*index)];
}

JTokenPtr JArray::operator[](int index) const {
  return items_[CheckedIndex(index)];
}

void JArray::Set(std::string_view key, JTokenPtr value) {
  auto index = number_text::ParseInt(key);
  if (!index) ThrowWrongKind("Set[string]");
  Set(*index, std::move(value));
}

void JArray::Set(int index, JTokenPtr value) {
  size_t at = CheckedIndex(index);
  // A null pointer is stored as a JNull token, because Write and Merge call through the items
  // without checking them.
  items_[at] = value ? std::move(value) : std::make_shared<JNull>();
}

void JArray::InsertToken(int index, JTokenPtr token) {
  // Count() itself is allowed and appends: with 3 items, 0 to 3 are accepted.
  if (index < 0 || index > Count()) throw JIndexOutOfRangeException(index, Count(), Name());
  items_.insert(items_.begin() + index, std::move(token));
}

void JArray::RemoveAt(int index) {
  items_.erase(items_.begin() + static_cast<long>(CheckedIndex(index)));
}

int JArray::IndexOfToken(const JTokenPtr& token) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (JToken::Equal(items_[i].get(), token.get())) return static_cast<int>(i);
  }
  return -1;
}

void JArray::CopyTo(std::span<JTokenPtr> dest, size_t start) const {
  // `start` is tested first so the unsigned subtraction cannot wrap. A span of 5 with start 3 has
  // room for 2, so 3 items throw before any is copied.
  if (start > dest.size() || dest.size() - start < items_.size()) {
    throw JIndexOutOfRangeException(static_cast<long long>(start),
                                    static_cast<long long>(dest.size()), Name());
  }
  std::copy(items_.begin(), items_.end(), dest.begin() + static_cast<long>(start));
}

// Merges by position, not by appending: [1,2,3] merged with [9] gives [9,2,3]. Extra items of
// `other` go on the end.
JArrayPtr JArray::Merge(const JArrayPtr& other) {
  JArrayPtr self = GetArray();
  if (!other || other.get() == this) return self;
  for (size_t i = 0; i < other->items_.size(); ++i) {
    const JTokenPtr& theirs = other->items_[i];
    if (i >= items_.size()) {
      // Copied, so later changes to one array do not show in the other.
      items_.push_back(theirs->Copy());
      continue;
    }
    JTokenPtr& ours = items_[i];
    if (ours->IsObject() && theirs->IsObject()) {
      ours->GetObject()->Merge(theirs->GetObject());
    } else if (ours->IsArray() && theirs->IsArray()) {
      ours->GetArray()->Merge(theirs->GetArray());
    } else {
      ours = theirs->Copy();
    }
  }
  return self;
}

JTokenPtr JArray::Copy() const {
  return CopyTree(*this);
}

std::string JArray::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.TakeText();
}

void JArray::Write(JsonWriter& writer) const {
  writer.WriteArrayStart();
  for (const auto& item : items_) item->Write(writer);
  writer.WriteArrayEnd();
}

// Moves nested arrays and objects out, leaving null slots while scalars stay. The array must not
// be written afterwards, since Write dereferences every slot.
void JArray::TakeNested(std::vector<JTokenPtr>& out) {
  for (JTokenPtr& item : items_)
    if (item && (item->IsArray() || item->IsObject())) out.push_back(std::move(item));
}

}  // namespace xq
