/*
 * Builds the desktop host's answers for functions the script leaves alone, choosing by function
 * name first and by kind or a general fallback after that. The results are plain content; sending
 * them and keeping their delays is left to the caller.
 */
#include "host/host_answers.h"

#include "framework/json/jtoken.h"

namespace xq {
namespace {

constexpr const char* kInitAnswer =
    R"({"Config":{"CanAutoLogin":true,"UseKavo":false,"TypeName":"desktop",)"
    R"("KavoAppID":"xiangqi-desktop","SupportQuit":true,"SupportReview":true},"LoginData":null})";

JObjectPtr Status(bool status) {
  const JObjectPtr answer = JObject::New();
  answer->Add("Status", status);
  return answer;
}

}  // namespace

JObjectPtr FirstObject(const rt::HostArgs& args) {
  return JObject::OptParse(args.empty() ? std::string() : rt::HostText(args.front()));
}

std::string DefaultCallbackAnswer(const HostFunc& func, const rt::HostArgs& args,
                                  const std::string& deviceId) {
  if (func.name == "init") return kInitAnswer;
  if (func.name == "login") {
    // A device id given as a string is echoed, so "abc" comes back as "abc"; a missing one or
    // another type falls back to the host's own id.
    const JTokenPtr given = FirstObject(args)["deviceid"];
    const JObjectPtr answer = JObject::New();
    answer->Add("type", "visitor");
    answer->Add("deviceid", given->IsString() ? given->AsString() : deviceId);
    return answer->ToString();
  }
  if (func.name == "order") {
    const JTokenPtr orderId = FirstObject(args)["orderId"];
    const JObjectPtr answer = Status(true);
    // The id goes back as the same JSON value it came in, and a missing one becomes null, so the
    // key is present either way.
    answer->Add("orderId", orderId->IsNone() ? JTokenPtr(JNull::New()) : orderId);
    return answer->ToString();
  }
  return Status(false)->ToString();
}

AdvertDefaults DefaultAdvertAnswers(const HostFunc& func) {
  const std::string finished = Status(true)->ToString();
  // The start goes out at once and a successful finish two seconds later; for showInterAds both
  // have delay 0.
  if (func.name == "showVideoAds") return {"{}", finished, 2};
  if (func.name == "showInterAds") return {"{}", finished, 0};
  return {"{}", std::nullopt, 0};
}

rt::HostValue DefaultDirectResult(const HostFunc& func, const std::string& deviceId) {
  if (func.name == "getDeviceID") return deviceId;
  if (func.name == "getDeviceInfo") return std::string(R"({"os":"linux","model":"desktop"})");
  if (func.kind == HostFuncKind::Bool) return true;
  // Reached by the remaining text functions, getChannelName and getPkgType.
  return std::string("desktop");
}

}  // namespace xq
