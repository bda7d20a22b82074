/*
 * Wraps a function from form to answer into an HTTP handler that checks the method, parses the
 * fields, logs them masked and writes the answer as JSON. PassForm's getters throw PassRefusal on
 * a bad field, and the handler turns that into code 1. Refusals still go out with HTTP status 200,
 * so clients must read the code in the body.
 */
#include "server/account/form_route.h"

#include <algorithm>

#include "framework/json/log_mask.h"
#include "framework/json/utf8.h"
#include "server/adverts/form_body.h"
#include "server/net/server_log.h"

namespace xq::server {
namespace {

// A device id alone fetches its visitor account, so it is kept out of the log like a password.
bool IsSecretField(std::string_view name) {
  return IsMaskedLogKey(name) || name == "device";
}

std::string ShownValue(std::string_view name, const std::string& value) {
  if (IsSecretField(name)) return std::string(kLogMask);
  // A value of 64 bytes is shown whole; one of 65, or one that is not valid UTF-8, is logged by
  // its size, which keeps log lines short and readable.
  if (value.size() <= 64 && utf8::IsValid(value)) return value;
  std::string size = std::to_string(value.size());
  size.append(" bytes");
  return size;
}

std::string FieldsForLog(const std::map<std::string, std::string>& fields) {
  const JObjectPtr shown = JObject::New();
  for (const auto& [name, value] : fields) shown->Add(name, ShownValue(name, value));
  return shown->ToString();
}

std::string Body(const PassAnswer& answer) {
  const JObjectPtr body = JObject::New();
  body->Add("code", answer.code);
  if (answer.msg) body->Add("msg", *answer.msg);
  if (answer.data) body->Add("data", answer.data);
  return body->ToString();
}

}  // namespace

const std::string& PassForm::Text(const std::string& name) const {
  const auto found = fields_.find(name);
  // Fail throws, so the iterator is not dereferenced when the field is missing. A field that is
  // present but empty passes here; NonEmpty refuses it.
  if (found == fields_.end()) Fail(name);
  return found->second;
}

const std::string& PassForm::NonEmpty(const std::string& name, size_t maxBytes) const {
  const std::string& text = Text(name);
  if (text.empty() || text.size() > maxBytes) Fail(name);
  return text;
}

const std::string& PassForm::Digits(const std::string& name) const {
  // Eighteen digits at most, so the number fits a signed 64-bit integer.
  const std::string& text = NonEmpty(name, 18);
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    Fail(name);
  return text;
}

void PassForm::Fail(const std::string& name) {
  throw PassRefusal("参数错误: " + name);
}

HttpHandler FormRoute(std::string path, std::string method,
                      std::function<PassAnswer(const PassForm&)> handle) {
  return [path = std::move(path), method = std::move(method),
          handle = std::move(handle)](const HttpCall& call) {
    if (call.method != method) {
      LogInfo("HTTP " + path + " refused: " + call.method);
      return HttpAnswer{405, "text/plain", method + " only"};
    }
    // A GET carries its fields in the query string; for other methods they come from the body.
    std::optional<std::map<std::string, std::string>> fields =
        ParseFormBody(method == "GET" ? call.query : call.body);
    PassAnswer answer;
    std::string logged = "{}";
    try {
      if (!fields) throw PassRefusal("请求格式错误");
      // The log text must be made before the next line moves the fields into the form. If parsing
      // failed, it stays "{}".
      logged = FieldsForLog(*fields);
      answer = handle(PassForm(std::move(*fields)));
    } catch (const PassRefusal& refusal) {
      answer = {1, refusal.what(), nullptr};
    }
    LogInfo("HTTP " + path + " " + logged + " -> code " + std::to_string(answer.code) +
            (answer.code != 0 && answer.msg ? " " + *answer.msg : ""));
    return HttpAnswer{200, "application/json", Body(answer)};
  };
}

}  // namespace xq::server
