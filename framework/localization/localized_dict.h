#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "framework/localization/composite_format.h"

namespace xq {

// The merged key -> text tables of the current language.
class LocalizedDict {
 public:
  static LocalizedDict& Ins();

  // Loads the text table `name` of the current language's folder and adds its texts; a
  // missing table is logged and adds nothing.
  void Load(std::string_view name);

  // Adds the texts of one table's JSON text. A key already present is replaced (logged). A
  // table that is not a JSON object, or has a value that is not a text, adds nothing (logged).
  bool AddTable(std::string_view name, std::string_view json);
  void UnLoad() { texts_.clear(); }

  // The text of `key` formatted with `args` (when there are any), with "$$$" made CR LF. A
  // missing key or empty text gives the key itself (logged); a text that does not format
  // (logged) is returned unformatted.
  std::string Localized(std::string_view key, std::span<const FormatArg> args) const;

  size_t Count() const { return texts_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace xq
