#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/json/jcollection.h"

namespace xq {

class JsonTreeBuilder;

// A JSON object: members in insertion order. Replacing a member keeps its place; after a
// removal, new members go to the end. Reading a member that is not there gives a new none
// token named by the key (it is not stored).
class JObject final : public JCollection, public IToJson {
 public:
  using Member = std::pair<std::string, JTokenPtr>;
  using const_iterator = std::vector<Member>::const_iterator;

  JObject() {}  // not defaulted, so that make_shared does not zero it first
  ~JObject() override { ReleaseNested(); }
  static JObjectPtr New() { return std::make_shared<JObject>(); }

  // The parsed text when its top value is an object, else null; malformed text throws.
  static JObjectPtr Parse(std::string_view json);
  // The parsed object, else a new empty object (or def); never throws for bad text.
  static JObjectPtr OptParse(std::string_view json);
  static JObjectPtr OptParse(std::string_view json, JObjectPtr def);

  JType Type() const override { return JType::Object; }
  JTokenPtr operator[](std::string_view key) const override;
  // The member named by the decimal text of the index.
  JTokenPtr operator[](int index) const override;
  // Stores a member (a null pointer as a null token), replacing one of that name in place;
  // the stored token takes the key as its name.
  void Set(std::string_view key, JTokenPtr value) override;
  void Set(int index, JTokenPtr value) override;
  int Count() const override { return static_cast<int>(members_.size()); }

  // Set with any value JToken::Create takes: obj->Add("mv", 4660), obj->Add("p", other).
  template <class V>
  void Add(std::string_view key, V&& value);
  bool Remove(std::string_view key);
  void Clear();
  std::vector<std::string> Keys() const;
  // Iterates (key, token) pairs in order.
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }

  // Merges other into this object and returns this object: objects into objects and arrays
  // into arrays recursively, anything else replaced by a copy of other's member.
  JObjectPtr Merge(const JObjectPtr& other);

  JObjectPtr ToJson() const override;
  JTokenPtr Copy() const override;
  std::string ToString() const override;
  void Write(JsonWriter& writer) const override;

 private:
  friend class JCollection;

  void TakeNested(std::vector<JTokenPtr>& out) override;
  friend class JsonTreeBuilder;

  // The position of the member, or -1.
  long Find(std::string_view key) const;
  void Store(std::string key, JTokenPtr value);

  std::vector<Member> members_;
  // Built once an object grows past a few members, so that large objects stay linear.
  mutable std::unique_ptr<std::unordered_map<std::string, size_t>> index_;
};

}  // namespace xq
