/*
 * Builds the products on sale from JSON and carries a purchase through the service and the host's
 * payment function. The product list comes from packaged text or from a request, and both routes
 * go through BuildOrders. StartPay takes an online order to the service first and passes the host
 * the confirmed prices and order id, while an offline one goes straight to the host. GetPayResult
 * turns paid orders into one flat list of goods. Request answers arrive in callbacks, so these
 * hold their own copies of what they need.
 */
#include "platform/gamecenter/zgame_pay_order.h"

#include <exception>
#include <utility>

#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

// Absent text is sent as an explicit JSON null, which keeps it distinct from an empty string.
JTokenPtr TextOrNull(const std::optional<std::string>& text) {
  return text ? JTokenPtr(std::make_shared<JString>(*text)) : JTokenPtr(JNull::New());
}

// The pointer itself must not be null, as it is dereferenced; only a none token is replaced.
JTokenPtr OrNull(const JTokenPtr& value) {
  return value->IsNone() ? JTokenPtr(JNull::New()) : value;
}

// The service's identity members, in request order, then the account.
JObjectPtr Identity(bool withPkgVersion) {
  const ZGameConfig* app = ZGameCenter::AppConfig();
  // Takes a pointer to the getter so that one null check covers each field: without a config the
  // members are still there, as empty strings.
  const auto member = [app](std::string (ZGameConfig::*read)() const) {
    return app ? (app->*read)() : std::string();
  };
  JObjectPtr params = JObject::New();
  params->Add("appId", member(&ZGameConfig::AppID));
  params->Add("pkgType", member(&ZGameConfig::PkgType));
  params->Add("udid", member(&ZGameConfig::UDID));
  params->Add("uid", TextOrNull(ZGameCenter::CurUid()));
  if (withPkgVersion) params->Add("pkgVersion", member(&ZGameConfig::PkgVersion));
  return params;
}

std::vector<ZGamePayOrder> BuildOrders(const JArrayPtr& list, bool offline) {
  std::vector<ZGamePayOrder> orders;
  if (!list) return orders;
  for (const JTokenPtr& element : *list) {
    try {
      // If the constructor throws, emplace_back leaves the vector as it was, so the next line
      // reaches only an order that was fully built.
      orders.emplace_back(element);
      orders.back().isOffine = offline;
    } catch (const std::exception& ex) {
      rt::Log::Error(std::string("[ZGameCenter] a pay order left out: ") + ex.what());
    }
  }
  return orders;
}

}  // namespace

// The As... readers insist on their kind, while StoreID is read as an optional and may be absent.
// The offline flag is not in the data; BuildOrders sets it afterwards.
ZGamePayOrder::ZGamePayOrder(const JTokenPtr& data)
    : ID(data["id"]->AsInt()),
      Name(data["name"]->AsString()),
      Payload(data["payload"]->AsArray()),
      Info(data["info"]->AsObject()),
      UsPrice(data["usPrice"]->AsFloat()),
      CnPrice(data["cnPrice"]->AsFloat()),
      OrderIndex(data["order"]->AsInt()),
      StoreID(data["googlePlayID"]->GetString()) {}

void ZGamePayOrder::GetOrderList(OrderListCallback cb, const std::string& offineIAP) {
  if (!offineIAP.empty()) {
    cb(BuildOrders(JArray::OptParse(offineIAP), true));
    return;
  }
  ZGameCenter::RequestAPI(
      "Order.GetList", Identity(true),
      [cb = std::move(cb)](const std::optional<std::string>&, const std::optional<std::string>&,
                           const JTokenPtr& result) {
        // The two text arguments are ignored: a missing result and one that is not an array both
        // become a null list, and so an empty vector.
        cb(BuildOrders(result ? result->GetArray() : nullptr, false));
      });
}

void ZGamePayOrder::StartPay(int32_t count, const JObjectPtr& otherInfo,
                             const NativePayFunc& nativePayFunc, PayCallback cb) const {
  // An empty object stands in for null, so the lookups below need no check of their own.
  const JObjectPtr other = otherInfo ? otherInfo : JObject::New();
  // Shared by both routes. It captures by value because the online route runs it after StartPay
  // may have returned.
  const auto countDescType = [count, other](const JObjectPtr& data) {
    data->Add("count", count);
    data->Add("desc", OrNull(other["desc"]));
    data->Add("type", other["productType"]->OptInt(0));
  };
  if (isOffine) {
    // The offline data keeps the listed prices and has no "orderId", "ext" or "openid".
    JObjectPtr data = ToJson();
    countDescType(data);
    nativePayFunc(data, std::move(cb));
    return;
  }
  JObjectPtr params = Identity(false);
  params->Add("id", ID);
  params->Add("count", count);
  params->Add("payType", OrNull(other["payType"]));
  // The callback captures a copy of the order, since the caller's object may be gone when the
  // answer comes.
  ZGameCenter::RequestAPI(
      "Order.CreateOrder", params,
      [self = *this, other, countDescType, nativePayFunc, cb = std::move(cb)](
          const std::optional<std::string>&, const std::optional<std::string>&,
          const JTokenPtr& result) {
        // The members are looked up only on an object. Otherwise the three pointers stay null, and
        // the test below stops at isObject before touching them.
        const bool isObject = result && result->IsObject();
        const JTokenPtr usPrice = isObject ? result["usPrice"] : nullptr;
        const JTokenPtr cnPrice = isObject ? result["cnPrice"] : nullptr;
        const JTokenPtr orderId = isObject ? result["orderId"] : nullptr;
        // An order the host cannot be asked to pay is no order: the caller hears so.
        if (!isObject || !usPrice->IsNumber() || !cnPrice->IsNumber() || !orderId->IsString()) {
          if (isObject) rt::Log::Error("[ZGameCenter] Order.CreateOrder answer not usable");
          cb(nullptr);
          return;
        }
        JObjectPtr data = self.ToJson();
        // ToJson has already written the listed prices, so these two replace existing keys, while
        // "orderId" and the rest are new ones.
        data->Set("usPrice", std::make_shared<JFloat>(usPrice->AsFloat()));
        data->Set("cnPrice", std::make_shared<JFloat>(cnPrice->AsFloat()));
        data->Add("orderId", orderId);
        countDescType(data);
        data->Add("ext", result["ext"]->IsObject() ? result["ext"] : JTokenPtr(JNull::New()));
        data->Add("openid", OrNull(other["openid"]));
        nativePayFunc(data, cb);
      });
}

void ZGamePayOrder::GetPayResult(std::function<void(const JArrayPtr& goods)> cb) {
  ZGameCenter::RequestAPI(
      "Order.GetPayResult", Identity(false),
      [cb = std::move(cb)](const std::optional<std::string>&, const std::optional<std::string>&,
                           const JTokenPtr& result) {
        const JArrayPtr paid = result ? result->GetArray() : nullptr;
        if (!paid) {
          cb(nullptr);
          return;
        }
        JArrayPtr goods = JArray::New();
        for (const JTokenPtr& order : *paid) {
          const JArrayPtr payload = order->IsObject() ? order["payload"]->GetArray() : nullptr;
          // Read only when the payload is an array, so count also stays empty for an element that
          // is no object.
          const std::optional<int32_t> count = payload ? order["count"]->GetInt() : std::nullopt;
          if (!payload || !count) {
            rt::Log::Error("[ZGameCenter] a paid order left out: " + order->ToString());
            continue;
          }
          // Payload [A, B] with count 2 adds A, B, A, B; a count of 0 or less adds nothing.
          for (int32_t i = 0; i < *count; ++i) goods->AddRange(*payload);
        }
        cb(goods);
      });
}

// The common part of the payment data for both routes. The account is the one current at the time
// of the call, and Payload, Info and OrderIndex are not included.
JObjectPtr ZGamePayOrder::ToJson() const {
  JObjectPtr json = JObject::New();
  json->Add("id", ID);
  json->Add("name", Name);
  json->Add("storeID", TextOrNull(StoreID));
  json->Add("uid", TextOrNull(ZGameCenter::CurUid()));
  json->Add("usPrice", UsPrice);
  json->Add("cnPrice", CnPrice);
  return json;
}

}  // namespace xq
