#pragma once

#include <string_view>

#include "framework/http/http_form.h"

namespace xq {

// Form fields enciphered with the installed "AESKey" (Base64 cipher text).
class WWWFormAESExtention {
 public:
  // Adds the field with its value enciphered; false (nothing added) without keys.
  static bool AddFieldAES(HttpForm& form, std::string_view name, std::string_view value);
  // The same with the name enciphered too.
  static bool AddFieldAESAll(HttpForm& form, std::string_view name, std::string_view value);
};

}  // namespace xq
