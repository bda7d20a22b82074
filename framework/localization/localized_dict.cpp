/*
 * Merges JSON text tables into one map and answers lookups from it, formatting texts on request.
 * Load finds the table in the current language's folder and hands its text to AddTable, where a
 * later table overrides an earlier one. Localized always has something to show: it falls back from
 * the formatted text to the raw text or the key.
 */
#include "framework/localization/localized_dict.h"

#include <utility>
#include <vector>

#include "framework/json/jtoken.h"
#include "framework/localization/localized_util.h"
#include "framework/localization/lresources.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/log.h"

namespace xq {

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict dict;
  return dict;
}

void LocalizedDict::Load(std::string_view name) {
  const auto table = LResources::Load<rt::TextAsset>(name);
  if (!table) {
    rt::Log::Error("没有找到当前语言对应的资源" + std::string(name));
    return;
  }
  AddTable(name, table->text());
}

bool LocalizedDict::AddTable(std::string_view name, std::string_view json) {
  const JObjectPtr table = JObject::OptParse(json, nullptr);
  if (!table) {
    rt::Log::Error("文本表" + std::string(name) + "不是JSON对象,未加载");
    return false;
  }
  // Collected apart from texts_ so that a value of the wrong type halfway through leaves the map
  // untouched.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : *table) {
    if (!value->IsString()) {
      rt::Log::Error("文本表" + std::string(name) + "的key" + key + "不是字符串,未加载该表");
      return false;
    }
    entries.emplace_back(key, value->AsString());
  }
  for (auto& [key, text] : entries) {
    if (texts_.contains(key)) rt::Log::Error("发现重复的key" + key + ",将替换该key对应的值");
    texts_.insert_or_assign(std::move(key), std::move(text));
  }
  return true;
}

std::string LocalizedDict::Localized(std::string_view key, std::span<const FormatArg> args) const {
  std::string text;
  if (const auto found = texts_.find(key); found != texts_.end()) {
    text = found->second;
    // Without arguments the text skips FormatComposite, so it is never parsed as a format.
    if (!args.empty()) {
      if (auto formatted = FormatComposite(text, args)) {
        text = std::move(*formatted);
      } else {
        rt::Log::Error("本地化字符串格式错误:" + std::string(key));
      }
    }
  }
  // Tested after formatting, so a text that formats to nothing gives the key as well.
  if (!text.empty()) return LocalizedUtil::RecoverNewLine(text);
  rt::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
  return std::string(key);
}

}  // namespace xq
