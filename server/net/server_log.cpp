#include "server/net/server_log.h"

#include <array>

#include "runtime/core/log.h"

namespace xq::server {
namespace {

constexpr std::string_view kMask = "******";
constexpr std::array<std::string_view, 5> kSecretKeys = {"token", "passwd", "pwd", "udid",
                                                         "deviceid"};

// Masks in place; called on a deep copy only.
void MaskTree(const JTokenPtr& token) {
  if (const JObjectPtr object = token->GetObject()) {
    for (const std::string& key : object->Keys()) {
      bool secret = false;
      for (std::string_view name : kSecretKeys) secret = secret || key == name;
      if (secret)
        object->Add(key, kMask);
      else
        MaskTree((*object)[key]);
    }
  } else if (const JArrayPtr array = token->GetArray()) {
    for (const JTokenPtr& element : *array) MaskTree(element);
  }
}

}  // namespace

std::string LogSafeText(std::string_view action, const JTokenPtr& value) {
  if (!value || !value->IsValid()) return "null";
  const JTokenPtr copy = value->Copy();
  MaskTree(copy);
  if (action == "User.Login") {
    if (const JObjectPtr params = copy->GetObject(); params && !(*params)["data"]->IsNone())
      params->Add("data", kMask);
  }
  return copy->ToString();
}

void LogRequest(int connection, std::string_view action, const JTokenPtr& params,
                const std::optional<std::string>& error, const JTokenPtr& result) {
  std::string line = "[xqserver] " + std::to_string(connection) + " << " + std::string(action) +
                     " P:" + LogSafeText(action, params) + " -> E:" + error.value_or("") +
                     " R:" + LogSafeText(action, result);
  if (error)
    rt::Log::Error(std::move(line));
  else
    rt::Log::Info(std::move(line));
}

void LogInfo(std::string text) {
  rt::Log::Info("[xqserver] " + std::move(text));
}

void LogError(std::string text) {
  rt::Log::Error("[xqserver] " + std::move(text));
}

}  // namespace xq::server
