#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"
#include "server/net/http_routes.h"

namespace xq::server {

// A request the account pass or the anti-addiction service refuses; the text is the
// answer's "msg".
struct PassRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The answer of a form route: {"code", "msg" when given, "data" when given}.
struct PassAnswer {
  int code = 0;
  std::optional<std::string> msg;
  JTokenPtr data;
};

// The fields of one request, each read through a check: a missing field is refused as
// "参数错误: <name>".
class PassForm {
 public:
  explicit PassForm(std::map<std::string, std::string> fields) : fields_(std::move(fields)) {}

  const std::string& Text(const std::string& name) const;
  // A text of 1 to `maxBytes` bytes.
  const std::string& NonEmpty(const std::string& name, size_t maxBytes = 256) const;
  // A text of 1 to 18 decimal digits.
  const std::string& Digits(const std::string& name) const;
  [[noreturn]] static void Fail(const std::string& name);

 private:
  std::map<std::string, std::string> fields_;
};

// A route of form fields in (a POST body; for "GET", the query) and JSON out. A refusal
// answers {"code": 1, "msg"}. Each request is logged once with its field names and the values
// of those that are neither credentials nor identity data, and its answer's code.
HttpHandler FormRoute(std::string path, std::string method,
                      std::function<PassAnswer(const PassForm&)> handle);

}  // namespace xq::server
