#pragma once

// The scalar kinds: none (a missing member), null, bool, the four number kinds and string.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/json/jtoken_base.h"

namespace xq {

// A member that is not there; it carries the key that was asked for.
class JNone final : public JToken {
 public:
  explicit JNone(std::string name = {}) { SetName(std::move(name)); }
  JType Type() const override { return JType::None; }
  JTokenPtr Copy() const override { return std::make_shared<JNone>(); }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override { return other.IsNone(); }
};

// JSON null.
class JNull final : public JToken {
 public:
  JNull() {}  // not defaulted, so that make_shared does not zero it first
  static std::shared_ptr<JNull> New() { return std::make_shared<JNull>(); }
  JType Type() const override { return JType::Null; }
  JTokenPtr Copy() const override { return std::make_shared<JNull>(); }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override { return other.IsNull(); }
};

// A bool, number or string.
class JValue : public JToken {
 public:
  // The boxed plain value.
  JPlainValue Value() const { return *GetValue(); }
};

class JBool final : public JValue {
 public:
  explicit JBool(bool value) : value_(value) {}
  JType Type() const override { return JType::Bool; }
  std::optional<JPlainValue> GetValue() const override { return value_; }
  std::optional<bool> GetBool() const override { return value_; }
  JTokenPtr Copy() const override { return std::make_shared<JBool>(value_); }
  std::string ToString() const override { return value_ ? "True" : "False"; }
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;

 private:
  bool value_;
};

// Text, UTF-8 inside.
class JString final : public JValue {
 public:
  explicit JString(std::string value) : value_(std::move(value)) {}
  const std::string& Text() const { return value_; }
  JType Type() const override { return JType::String; }
  std::optional<JPlainValue> GetValue() const override { return value_; }
  JTokenPtr Copy() const override { return std::make_shared<JString>(value_); }
  std::string ToString() const override { return value_; }
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;

 private:
  friend class JsonTreeBuilder;

  std::string value_;
};

// The four number kinds share their conversions; Concrete is the final class, so that copies
// and equality keep the exact kind.
template <class T, class Concrete>
class JNumber : public JValue {
 public:
  explicit JNumber(T value) : value_(value) {}
  T Number() const { return value_; }
  JType Type() const override { return JType::Number; }
  std::optional<JPlainValue> GetValue() const override { return value_; }
  std::optional<int32_t> GetInt() const override;
  std::optional<int64_t> GetLong() const override;
  std::optional<float> GetFloat() const override;
  std::optional<double> GetDouble() const override;
  JTokenPtr Copy() const override { return std::make_shared<Concrete>(value_); }
  std::string ToString() const override;
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override;

 private:
  T value_;
};

class JInt;
class JLong;
class JFloat;
class JDouble;
extern template class JNumber<int32_t, JInt>;
extern template class JNumber<int64_t, JLong>;
extern template class JNumber<float, JFloat>;
extern template class JNumber<double, JDouble>;

class JInt final : public JNumber<int32_t, JInt> {
 public:
  using JNumber::JNumber;
};

class JLong final : public JNumber<int64_t, JLong> {
 public:
  using JNumber::JNumber;
};

class JFloat final : public JNumber<float, JFloat> {
 public:
  using JNumber::JNumber;
};

class JDouble final : public JNumber<double, JDouble> {
 public:
  using JNumber::JNumber;
};

}  // namespace xq
