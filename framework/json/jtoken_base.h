#pragma once

// The abstract token and the shared pointer every token is held by. Include
// "framework/json/jtoken.h" rather than this file: it brings the concrete kinds too.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "framework/json/json_exception.h"

namespace xq {

// The kind of a token. The numbers are stored in files and compared by callers.
enum class JType : int32_t {
  None = 0,  // a member that is not there
  Null = 1,
  Bool = 2,
  Number = 3,
  String = 4,
  Object = 5,
  Array = 6,
};

// "None", "Null", "Bool", "Number", "String", "Object" or "Array".
std::string_view JTypeName(JType type);

class JToken;
class JCollection;
class JObject;
class JArray;
class JsonTreeBuilder;
class JsonWriter;

// A shared pointer to a token with the token's indexers forwarded, so that lookups chain:
// reply["desk"]["players"][0]->OptLong(0) (each step but the last must be there). It is a
// std::shared_ptr in every other respect;
// `==` compares identity (use `*a == *b` for token equality). The indexers return a const
// pointer so that `obj["k"] = v` does not compile: store members with Add.
template <class T>
class JPtr : public std::shared_ptr<T> {
 public:
  constexpr JPtr() noexcept = default;
  constexpr JPtr(std::nullptr_t) noexcept {}  // NOLINT: implicit like std::shared_ptr
  template <class U>
  requires std::is_convertible_v<U*, T*> JPtr(const std::shared_ptr<U>& p)
  noexcept : std::shared_ptr<T>(p) {}  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> JPtr(std::shared_ptr<U>&& p)
  noexcept : std::shared_ptr<T>(std::move(p)) {}  // NOLINT

  const JPtr<JToken> operator[](std::string_view key) const;
  const JPtr<JToken> operator[](int index) const;

  // A held array or object can be walked directly: `for (auto& p : tok->OptArray())` keeps
  // the collection alive for the whole loop, which `*tok->OptArray()` would not (the empty
  // collection given in place of nothing dies before the loop body).
  auto begin() const requires requires(const T& t) { t.begin(); }
  { return (**this).begin(); }
  auto end() const requires requires(const T& t) { t.end(); }
  { return (**this).end(); }
};

using JTokenPtr = JPtr<JToken>;
using JCollectionPtr = JPtr<JCollection>;
using JObjectPtr = JPtr<JObject>;
using JArrayPtr = JPtr<JArray>;

// The plain value a value token boxes.
using JPlainValue = std::variant<bool, int32_t, int64_t, float, double, std::string>;

// A JSON value. Tokens are reference objects: always create them with std::make_shared (or
// the kinds' New), share them by JTokenPtr, and copy them deeply with Copy.
class JToken : public std::enable_shared_from_this<JToken> {
 public:
  JToken(const JToken&) = delete;
  JToken& operator=(const JToken&) = delete;
  virtual ~JToken() = default;

  virtual JType Type() const = 0;
  // The member name it was last stored under (empty when it never was); a none token
  // carries the key that was asked for.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Parsing (reader rules in json_reader.h). Parse gives the first complete object or array
  // of the text (trailing text is not examined), null for empty or blank text, and throws
  // JsonException for malformed text. OptParse gives def on any failure.
  static JTokenPtr Parse(std::string_view json);
  static JTokenPtr OptParse(std::string_view json, JTokenPtr def);

  // A token for a plain value: bool, integers, floating point, text (a null const char*
  // gives a null token), std::optional of those (no value gives a null token), a token
  // pointer (returned unchanged; a null pointer gives a null token), an enumeration (as
  // its number), or a range of any of these (an array). Defined in jcreate.h.
  template <class T>
  static JTokenPtr Create(T&& value);

  // Kind tests.
  bool Is(JType type) const { return Type() == type; }
  bool IsNone() const { return Type() == JType::None; }
  bool IsNull() const { return Type() == JType::Null; }
  bool IsValid() const { return static_cast<int32_t>(Type()) > 1; }
  bool IsBool() const { return Type() == JType::Bool; }
  bool IsNumber() const { return Type() == JType::Number; }
  bool IsString() const { return Type() == JType::String; }
  bool IsObject() const { return Type() == JType::Object; }
  bool IsArray() const { return Type() == JType::Array; }
  bool IsValue() const;

  // Member and element access. Objects and arrays override these; every other kind throws
  // JInvalidTypeException naming "Get[string]", "Get[int]", "Set[string]", "Set[int]" or
  // "Count".
  virtual JTokenPtr operator[](std::string_view key) const;
  virtual JTokenPtr operator[](int index) const;
  virtual void Set(std::string_view key, JTokenPtr value);
  virtual void Set(int index, JTokenPtr value);
  virtual int Count() const;
  // Walks a dotted path ("desk.players.0"); a step from a token that is not an object or
  // array ends the walk with a none token named by that step.
  virtual JTokenPtr Get(std::string_view path) const;

  // A deep copy; the copy has no name.
  virtual JTokenPtr Copy() const = 0;

  // Typed reads. As* throws JInvalidTypeException on a wrong kind, Get* gives no value,
  // Opt* gives def. Numbers convert into each other (fractions truncated toward zero and
  // clamped, a long gives its low 32 bits as an int); only the Opt reads parse a string's
  // text, and only OptString gives the text of a number or bool.
  JPlainValue AsValue() const;
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  JCollectionPtr AsCollection() const;
  JArrayPtr AsArray() const;
  JObjectPtr AsObject() const;

  virtual std::optional<JPlainValue> GetValue() const { return std::nullopt; }
  virtual std::optional<bool> GetBool() const { return std::nullopt; }
  virtual std::optional<int32_t> GetInt() const { return std::nullopt; }
  virtual std::optional<int64_t> GetLong() const { return std::nullopt; }
  virtual std::optional<float> GetFloat() const { return std::nullopt; }
  virtual std::optional<double> GetDouble() const { return std::nullopt; }
  std::optional<std::string> GetString() const;
  JCollectionPtr GetCollection() const;
  JArrayPtr GetArray() const;
  JObjectPtr GetObject() const;

  JPlainValue OptValue(JPlainValue def) const;
  bool OptBool(bool def) const;
  int32_t OptInt(int32_t def) const;
  int64_t OptLong(int64_t def) const;
  float OptFloat(float def) const;
  double OptDouble(double def) const;
  std::string OptString(std::string_view def) const;
  std::string OptString() const { return OptString(""); }
  JCollectionPtr OptCollection(JCollectionPtr def) const;
  JCollectionPtr OptCollection() const;  // a new empty array in place of nothing
  JArrayPtr OptArray(JArrayPtr def) const;
  JArrayPtr OptArray() const;  // a new empty array in place of nothing
  JObjectPtr OptObject(JObjectPtr def) const;
  JObjectPtr OptObject() const;  // a new empty object in place of nothing

  // Enumerations are stored as their numbers.
  template <class E>
  E AsEnum() const {
    return static_cast<E>(AsInt());
  }
  template <class E>
  std::optional<E> GetEnum() const {
    if (auto v = GetInt()) return static_cast<E>(*v);
    return std::nullopt;
  }
  template <class E>
  E OptEnum(E def) const {
    return static_cast<E>(OptInt(static_cast<int32_t>(def)));
  }

  // Objects and arrays give their compact JSON text; a value its own text (a string
  // unquoted, a bool "True" or "False", a number in its plain decimal form); none and null
  // give "null".
  virtual std::string ToString() const = 0;
  // Indented JSON text (tabs). Only objects and arrays can be written this way.
  std::string ToFormatString() const;
  virtual void Write(JsonWriter& writer) const = 0;

  // Token equality: a value equals a value of the same class holding an equal value (a JInt
  // 1 is not a JLong 1); every none equals every none and every null every null; objects
  // and arrays equal only themselves.
  virtual bool Equals(const JToken& other) const;
  friend bool operator==(const JToken& a, const JToken& b) { return a.Equals(b); }
  // The same for pointers: true for the same token or two absent ones, false when only one
  // is absent.
  static bool Equal(const JToken* a, const JToken* b);

 protected:
  JToken() = default;
  [[noreturn]] void ThrowWrongKind(std::string_view op) const;
  JTokenPtr SharedSelf() const;

 private:
  friend class JsonTreeBuilder;

  const std::string* StringPointer() const;

  std::string name_;
};

template <class T>
const JPtr<JToken> JPtr<T>::operator[](std::string_view key) const {
  if (!*this) throw JsonException("Indexing an absent token");
  return (**this)[key];
}

template <class T>
const JPtr<JToken> JPtr<T>::operator[](int index) const {
  if (!*this) throw JsonException("Indexing an absent token");
  return (**this)[index];
}

}  // namespace xq
