#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq::server {

// A parameter missing or of the wrong kind; the message is the answer's error text.
class ParamError : public std::runtime_error {
 public:
  explicit ParamError(std::string_view name);
};

// Reads a request's parameters, each checked for its kind: a handler reads every parameter
// through it, so a bad one is answered "参数错误: <name>" before anything is done.
class Params {
 public:
  // `params` may be null (a request without "P"); `prefix` names the nesting ("data.").
  explicit Params(JObjectPtr params, std::string prefix = "");

  std::string String(std::string_view key) const;
  int64_t Long(std::string_view key) const;
  int Int(std::string_view key) const;
  bool Bool(std::string_view key) const;
  Params Object(std::string_view key) const;
  // The optional forms give nothing when the key is absent or null, and still throw for a
  // value of the wrong kind.
  std::optional<std::string> OptString(std::string_view key) const;
  std::optional<int64_t> OptLong(std::string_view key) const;
  std::optional<bool> OptBool(std::string_view key) const;

  const JObjectPtr& Raw() const { return params_; }

 private:
  JTokenPtr Member(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key) const;

  JObjectPtr params_;
  std::string prefix_;
};

}  // namespace xq::server
