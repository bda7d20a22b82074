/*
 * Turns the members of a request's JSON object into typed values, throwing ParamError for a bad
 * one. The required readers call their optional counterparts and fail on an empty result, so the
 * check of the kind is in one place. Object returns a nested reader with a longer prefix, which
 * gives errors the full path of the key.
 */
#include "server/net/params.h"

#include <variant>

namespace xq::server {
namespace {

bool IsAbsent(const JTokenPtr& token) {
  return token->IsNone() || token->IsNull();
}

// Goes by how the number is stored: one held as anything but a 32-bit or 64-bit integer is
// refused, not rounded.
std::optional<int64_t> WholeNumber(const JTokenPtr& token) {
  if (!token->IsNumber()) return std::nullopt;
  const JPlainValue value = token->AsValue();
  if (const auto* small = std::get_if<int32_t>(&value)) return *small;
  if (const auto* large = std::get_if<int64_t>(&value)) return *large;
  return std::nullopt;
}

}  // namespace

ParamError::ParamError(std::string_view name)
    : std::runtime_error("参数错误: " + std::string(name)) {}

// A null object becomes an empty one, so Member needs no null check and a required key is reported
// by its name.
Params::Params(JObjectPtr params, std::string prefix)
    : params_(params ? std::move(params) : JObject::New()), prefix_(std::move(prefix)) {}

JTokenPtr Params::Member(std::string_view key) const {
  return (*params_)[key];
}

void Params::Fail(std::string_view key) const {
  throw ParamError(prefix_ + std::string(key));
}

std::string Params::String(std::string_view key) const {
  if (auto value = OptString(key)) return *value;
  Fail(key);
}

int64_t Params::Long(std::string_view key) const {
  if (auto value = OptLong(key)) return *value;
  Fail(key);
}

int Params::Int(std::string_view key) const {
  const int64_t value = Long(key);
  // Checked before the cast, which would change the value: 3000000000 fails here.
  if (value < INT32_MIN || value > INT32_MAX) Fail(key);
  return static_cast<int>(value);
}

bool Params::Bool(std::string_view key) const {
  if (auto value = OptBool(key)) return *value;
  Fail(key);
}

Params Params::Object(std::string_view key) const {
  const JObjectPtr object = Member(key)->GetObject();
  if (!object) Fail(key);
  // Reading "id" from the object under "data" fails as "data.id".
  return Params(object, prefix_ + std::string(key) + ".");
}

std::optional<std::string> Params::OptString(std::string_view key) const {
  const JTokenPtr token = Member(key);
  if (IsAbsent(token)) return std::nullopt;
  if (!token->IsString()) Fail(key);
  return token->AsString();
}

std::optional<int64_t> Params::OptLong(std::string_view key) const {
  const JTokenPtr token = Member(key);
  if (IsAbsent(token)) return std::nullopt;
  const std::optional<int64_t> value = WholeNumber(token);
  if (!value) Fail(key);
  return value;
}

std::optional<bool> Params::OptBool(std::string_view key) const {
  const JTokenPtr token = Member(key);
  if (IsAbsent(token)) return std::nullopt;
  if (!token->IsBool()) Fail(key);
  return token->AsBool();
}

}  // namespace xq::server
