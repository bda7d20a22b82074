#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xq {

// Fields of a URL-encoded form body, in the order they were added.
class HttpForm {
 public:
  static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

  void AddField(std::string name, std::string value);
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  // "name=value&..." with every byte outside A-Z a-z 0-9 "-._~" percent-encoded and blanks
  // as "+".
  std::string Encode() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace xq
