/*
 * Turns the text of a frame into an InFrame and builds the text of outgoing frames. "T" names the
 * kind, "ID" the request number, "A" the action, "P" the payload and "E" an error. ReadFrame does
 * not throw on malformed JSON; it reports bad input in the fault field. The writers share the same
 * keys, and OutText serves both pushes and requests.
 */
#include "server/net/frame_codec.h"

#include <cmath>
#include <limits>

namespace xq::server {
namespace {

constexpr std::string_view kNotAnObject = "帧格式错误: 不是JSON对象";

std::string FieldFault(std::string_view key) {
  return "帧格式错误: " + std::string(key);
}

// "ID" as an int when it is a whole number in range.
std::optional<int> WholeId(const JTokenPtr& token) {
  if (!token->IsNumber()) return std::nullopt;
  const double value = token->AsDouble();
  if (std::floor(value) != value || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

InFrame ReadFrame(std::string_view text) {
  InFrame frame;
  JObjectPtr object;
  // A parse error leaves the object null, so broken JSON ends in the same fault as text that
  // yields no object.
  try {
    object = JObject::Parse(text);
  } catch (const JsonException&) {
  }
  if (!object) {
    frame.fault = kNotAnObject;
    return frame;
  }
  // Read before the kind, so a frame with a later fault still carries its ID; an unusable ID
  // becomes 0.
  const std::optional<int> id = WholeId(object["ID"]);
  frame.id = id.value_or(0);
  // Without a text in "T" the optional is empty, matches no kind below and ends in the fault for
  // "T".
  const std::optional<std::string> kind = object["T"]->GetString();
  if (kind == "Ping") {
    frame.kind = InFrame::Kind::Ping;
    if (!object["P"]->IsNone()) frame.ping = object["P"];
    return frame;
  }
  // An answer without a usable ID cannot be matched to a request, so it falls through to the
  // ignored kinds instead of becoming a fault.
  if (kind == "Resp" && id) {
    frame.kind = InFrame::Kind::Resp;
    frame.error = object["E"]->GetString();
    frame.result = object["P"];
    return frame;
  }
  if (kind == "Pong" || kind == "Resp") {
    frame.kind = InFrame::Kind::Ignored;
    return frame;
  }
  if (kind != "Req" && kind != "Push") {
    frame.fault = FieldFault("T");
    return frame;
  }
  // Both requests and pushes need a valid ID, though an ID of 0 is accepted.
  if (!id) {
    frame.fault = FieldFault("ID");
    return frame;
  }
  const std::optional<std::string> action = object["A"]->GetString();
  if (!action) {
    frame.fault = FieldFault("A");
    return frame;
  }
  frame.kind = kind == "Req" ? InFrame::Kind::Req : InFrame::Kind::Push;
  frame.action = *action;
  frame.params = object["P"]->GetObject();
  return frame;
}

// Error and result are written independently, so a frame may hold both or neither. A null or empty
// result token leaves "P" out.
std::string RespText(int id, const std::optional<std::string>& error, const JTokenPtr& result) {
  const JObjectPtr frame = JObject::New();
  frame->Add("T", "Resp");
  frame->Add("ID", id);
  if (error) frame->Add("E", *error);
  if (result && !result->IsNone()) frame->Add("P", result);
  return frame->ToString();
}

std::string PongText(const JTokenPtr& ping) {
  const JObjectPtr frame = JObject::New();
  frame->Add("T", "Pong");
  if (ping) frame->Add("P", ping);
  return frame->ToString();
}

std::string KillText(std::string_view reason) {
  const JObjectPtr frame = JObject::New();
  frame->Add("T", "Kill");
  frame->Add("R", reason);
  return frame->ToString();
}

namespace {

// "P" is written even without parameters, as an empty object, so the receiver can rely on finding
// one.
std::string OutText(std::string_view kind, int id, std::string_view action,
                    const JObjectPtr& params) {
  const JObjectPtr frame = JObject::New();
  frame->Add("T", kind);
  frame->Add("ID", id);
  frame->Add("A", action);
  frame->Add("P", params ? params : JObject::New());
  return frame->ToString();
}

}  // namespace

// Pushes carry ID 0, since the caller supplies no number for them.
std::string PushText(std::string_view action, const JObjectPtr& params) {
  return OutText("Push", 0, action, params);
}

std::string RequestText(int id, std::string_view action, const JObjectPtr& params) {
  return OutText("Req", id, action, params);
}

}  // namespace xq::server
