/*
 * Supplies the behaviour that does not depend on one token kind: kind names, the throwing defaults
 * for indexers, path lookup and the layered typed reads. The virtual Get reads decide whether a
 * token can serve a type. The As reads turn an empty result into an exception through
 * ThrowWrongKind, while the Opt reads turn it into a default, for bools and numbers after trying a
 * string's text. Reads that hand out a token pointer go through SharedSelf, so the token must
 * already be held by a shared pointer.
 */
#include "framework/json/jtoken_base.h"

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/json/json_writer.h"
#include "framework/json/jvalue.h"
#include "framework/json/number_text.h"

namespace xq {

std::string_view JTypeName(JType type) {
  switch (type) {
    case JType::None:
      return "None";
    case JType::Null:
      return "Null";
    case JType::Bool:
      return "Bool";
    case JType::Number:
      return "Number";
    case JType::String:
      return "String";
    case JType::Object:
      return "Object";
    case JType::Array:
      return "Array";
  }
  // Reached for a number outside the enumeration, such as one cast from stored data.
  return "Unknown";
}

bool JToken::IsValue() const {
  JType type = Type();
  // None and null are left out, which is why OptString gives its default for them instead of the
  // text "null".
  return type == JType::Bool || type == JType::Number || type == JType::String;
}

void JToken::ThrowWrongKind(std::string_view op) const {
  // The name makes the error traceable: AsInt on a missing "mode" reports AsInt, None and "mode",
  // because a none token carries the key that was asked for.
  throw JInvalidTypeException::Operation(op, JTypeName(Type()), name_);
}

JTokenPtr JToken::SharedSelf() const {
  // shared_from_this throws std::bad_weak_ptr for a token no shared pointer owns, such as one on
  // the stack. The const is cast away because the const reads return pointers to mutable tokens.
  return std::const_pointer_cast<JToken>(shared_from_this());
}

// This and the four defaults below need no return statement, since ThrowWrongKind is declared
// noreturn.
JTokenPtr JToken::operator[](std::string_view) const {
  ThrowWrongKind("Get[string]");
}
JTokenPtr JToken::operator[](int) const {
  ThrowWrongKind("Get[int]");
}
void JToken::Set(std::string_view, JTokenPtr) {
  ThrowWrongKind("Set[string]");
}
void JToken::Set(int, JTokenPtr) {
  ThrowWrongKind("Set[int]");
}
int JToken::Count() const {
  ThrowWrongKind("Count");
}

// Looks up one dot-separated step at a time. With "a.b.c" and no member "a", the first lookup
// gives a none, the second pass sees that it cannot be indexed and returns a none named "b", and
// "c" is not looked at. Called on a scalar, the result is instead named by the whole path. An
// empty path, or the end of "a.", is looked up as an empty key.
JTokenPtr JToken::Get(std::string_view path) const {
  if (!IsObject() && !IsArray()) return std::make_shared<JNone>(std::string(path));
  JTokenPtr current = SharedSelf();
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    std::string_view part =
        path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    if (!current->IsObject() && !current->IsArray()) {
      return std::make_shared<JNone>(std::string(part));
    }
    current = (*current)[part];
    // The last step's result is returned whatever its kind, so a scalar is accepted here but not
    // in the middle of a path.
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

// ---- As reads: the Get read, or the operation's exception.

JPlainValue JToken::AsValue() const {
  // The As reads test the optional, not the value in it, so a stored 0 or false is returned and
  // does not throw.
  if (auto v = GetValue()) return *v;
  ThrowWrongKind("AsValue");
}
bool JToken::AsBool() const {
  if (auto v = GetBool()) return *v;
  ThrowWrongKind("AsBool");
}
int32_t JToken::AsInt() const {
  if (auto v = GetInt()) return *v;
  ThrowWrongKind("AsInt");
}
int64_t JToken::AsLong() const {
  if (auto v = GetLong()) return *v;
  ThrowWrongKind("AsLong");
}
float JToken::AsFloat() const {
  if (auto v = GetFloat()) return *v;
  ThrowWrongKind("AsFloat");
}
double JToken::AsDouble() const {
  if (auto v = GetDouble()) return *v;
  ThrowWrongKind("AsDouble");
}
const std::string& JToken::AsString() const {
  // The reference points into the token itself, so it must not outlive the token.
  if (const std::string* text = StringPointer()) return *text;
  ThrowWrongKind("AsString");
}
JCollectionPtr JToken::AsCollection() const {
  if (auto v = GetCollection()) return v;
  ThrowWrongKind("AsCollection");
}
JArrayPtr JToken::AsArray() const {
  if (auto v = GetArray()) return v;
  ThrowWrongKind("AsArray");
}
JObjectPtr JToken::AsObject() const {
  if (auto v = GetObject()) return v;
  ThrowWrongKind("AsObject");
}

// ---- Get reads not served by the value kinds.

const std::string* JToken::StringPointer() const {
  if (!IsString()) return nullptr;
  // The cast is unchecked and relies on JString being the kind that reports JType::String.
  return &static_cast<const JString*>(this)->Text();
}

std::optional<std::string> JToken::GetString() const {
  if (const std::string* text = StringPointer()) return *text;
  return std::nullopt;
}

JCollectionPtr JToken::GetCollection() const {
  if (!IsObject() && !IsArray()) return nullptr;
  // The kind test above is what makes this static cast valid; GetArray and GetObject follow the
  // same pattern.
  return std::static_pointer_cast<JCollection>(SharedSelf());
}

JArrayPtr JToken::GetArray() const {
  if (!IsArray()) return nullptr;
  return std::static_pointer_cast<JArray>(SharedSelf());
}

JObjectPtr JToken::GetObject() const {
  if (!IsObject()) return nullptr;
  return std::static_pointer_cast<JObject>(SharedSelf());
}

// ---- Opt reads: the Get read; a string's text parsed for numbers and bools.

JPlainValue JToken::OptValue(JPlainValue def) const {
  return GetValue().value_or(std::move(def));
}

bool JToken::OptBool(bool def) const {
  if (auto v = GetBool()) return *v;
  // Numbers do not override GetBool, so OptBool(true) on a JInt 0 gives true, the default.
  if (const std::string* text = StringPointer()) return number_text::ParseBool(*text).value_or(def);
  return def;
}

int32_t JToken::OptInt(int32_t def) const {
  // Number tokens are answered here with the narrowing of GetInt, so a JLong 4294967297 gives 1
  // and not the default. The default is left for text that does not parse and for the other kinds.
  if (auto v = GetInt()) return *v;
  if (const std::string* text = StringPointer()) return number_text::ParseInt(*text).value_or(def);
  return def;
}

int64_t JToken::OptLong(int64_t def) const {
  if (auto v = GetLong()) return *v;
  if (const std::string* text = StringPointer()) return number_text::ParseLong(*text).value_or(def);
  return def;
}

float JToken::OptFloat(float def) const {
  if (auto v = GetFloat()) return *v;
  if (const std::string* text = StringPointer()) {
    return number_text::ParseFloat(*text).value_or(def);
  }
  return def;
}

double JToken::OptDouble(double def) const {
  if (auto v = GetDouble()) return *v;
  if (const std::string* text = StringPointer()) {
    return number_text::ParseDouble(*text).value_or(def);
  }
  return def;
}

std::string JToken::OptString(std::string_view def) const {
  // ToString rather than StringPointer, so that numbers and bools give text too; a bool gives
  // "True" or "False", not the JSON spelling.
  if (IsValue()) return ToString();
  return std::string(def);
}

JCollectionPtr JToken::OptCollection(JCollectionPtr def) const {
  if (auto v = GetCollection()) return v;
  return def;
}
JCollectionPtr JToken::OptCollection() const {
  if (auto v = GetCollection()) return v;
  // A fresh array on each call, so anything added to it does not reach the tree that was read. The
  // same holds for OptArray and OptObject.
  return std::make_shared<JArray>();
}
JArrayPtr JToken::OptArray(JArrayPtr def) const {
  if (auto v = GetArray()) return v;
  return def;
}
JArrayPtr JToken::OptArray() const {
  if (auto v = GetArray()) return v;
  return std::make_shared<JArray>();
}
JObjectPtr JToken::OptObject(JObjectPtr def) const {
  if (auto v = GetObject()) return v;
  return def;
}
JObjectPtr JToken::OptObject() const {
  if (auto v = GetObject()) return v;
  return std::make_shared<JObject>();
}

// ---- Text and equality.

std::string JToken::ToFormatString() const {
  JsonWriter writer;
  // Must come before Write, which produces the text as it walks the tree.
  writer.SetPrettyPrint(true);
  Write(writer);
  return writer.TakeText();
}

bool JToken::Equals(const JToken& other) const {
  // Identity is the default that objects and arrays keep; the scalar kinds override it to compare
  // contents.
  return this == &other;
}

bool JToken::Equal(const JToken* a, const JToken* b) {
  // Settles two null pointers as equal, so the next line only has to catch a single null before
  // the dereference.
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return a->Equals(*b);
}

}  // namespace xq
