#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/json/jcollection.h"

namespace xq {

class JsonTreeBuilder;

// A JSON array. Element access outside 0..Count-1 throws JIndexOutOfRangeException.
class JArray final : public JCollection {
 public:
  using const_iterator = std::vector<JTokenPtr>::const_iterator;

  JArray() {}  // not defaulted, so that make_shared does not zero it first
  ~JArray() override { ReleaseNested(); }
  // The elements of any range, each through JToken::Create.
  template <class Range>
  requires(!std::is_base_of_v<JToken, std::remove_cvref_t<Range>>) explicit JArray(
      const Range& range) {
    AddRange(range);
  }
  static JArrayPtr New() { return std::make_shared<JArray>(); }

  // The parsed text when its top value is an array, else null; malformed text throws.
  static JArrayPtr Parse(std::string_view json);
  // The parsed array, else a new empty array (or def); never throws for bad text.
  static JArrayPtr OptParse(std::string_view json);
  static JArrayPtr OptParse(std::string_view json, JArrayPtr def);

  // An array of each element's ToJson() (elements are IToJson objects or pointers to them),
  // or of func(element).
  template <class List>
  static JArrayPtr From(const List& list);
  template <class List, class Func>
  static JArrayPtr From(const List& list, Func func);

  JType Type() const override { return JType::Array; }
  // A key must be the text of an integer index.
  JTokenPtr operator[](std::string_view key) const override;
  JTokenPtr operator[](int index) const override;
  void Set(std::string_view key, JTokenPtr value) override;
  void Set(int index, JTokenPtr value) override;  // a null pointer as a null token
  int Count() const override { return static_cast<int>(items_.size()); }
  bool IsReadOnly() const { return false; }

  // Appends or inserts any value JToken::Create takes; element names are left as they are.
  template <class V>
  void Add(V&& value) {
    items_.push_back(JToken::Create(std::forward<V>(value)));
  }
  template <class V>
  void Insert(int index, V&& value) {
    InsertToken(index, JToken::Create(std::forward<V>(value)));
  }
  template <class Range>
  void AddRange(const Range& range) {
    for (const auto& element : range) Add(element);
  }
  void RemoveAt(int index);
  void Clear() { items_.clear(); }
  // These compare with token equality (JToken::Equals).
  template <class V>
  int IndexOf(V&& value) const {
    return IndexOfToken(JToken::Create(std::forward<V>(value)));
  }
  template <class V>
  bool Contains(V&& value) const {
    return IndexOf(std::forward<V>(value)) >= 0;
  }
  template <class V>
  bool Remove(V&& value) {
    int index = IndexOf(std::forward<V>(value));
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  // Copies the elements into dest from position start on; throws when they do not fit.
  void CopyTo(std::span<JTokenPtr> dest, size_t start) const;
  // Null for an empty array.
  JTokenPtr First() const { return items_.empty() ? nullptr : items_.front(); }
  JTokenPtr Last() const { return items_.empty() ? nullptr : items_.back(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  // Merges other into this array and returns this array: below this array's count,
  // objects into objects and arrays into arrays recursively, anything else replaced by a
  // copy; other's further elements are appended as copies.
  JArrayPtr Merge(const JArrayPtr& other);

  // func(element) for every element in order.
  template <class T, class Func>
  std::vector<T> ToArray(Func func) const {
    std::vector<T> out;
    out.reserve(items_.size());
    for (const auto& item : items_) out.push_back(func(item));
    return out;
  }
  template <class T, class Func>
  std::vector<T> ToList(Func func) const {
    return ToArray<T>(func);
  }
  // Without a function: Count default values, and an empty list.
  template <class T>
  std::vector<T> ToArray() const {
    return std::vector<T>(items_.size());
  }
  template <class T>
  std::vector<T> ToList() const {
    return {};
  }

  JTokenPtr Copy() const override;
  std::string ToString() const override;
  void Write(JsonWriter& writer) const override;

 private:
  friend class JCollection;

  void TakeNested(std::vector<JTokenPtr>& out) override;
  friend class JsonTreeBuilder;

  size_t CheckedIndex(long long index) const;
  void InsertToken(int index, JTokenPtr token);
  int IndexOfToken(const JTokenPtr& token) const;

  std::vector<JTokenPtr> items_;
};

}  // namespace xq
