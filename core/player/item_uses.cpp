/*
 * Turns the use of an item into a server request and applies the reply. OnUse picks the action
 * name and parameters, the shared sender waits for the reply, and on success the item's own step
 * runs before the caller's callback. Cards differ in their parameters and in what they apply;
 * skins pass the result to the skin module. No amount is reduced locally, since the server's total
 * replaces it.
 */
#include "core/player/item_uses.h"

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_hooks.h"
#include "core/player/item_info.h"
#include "core/player/skin_module.h"
#include "framework/json/jobject.h"

namespace xq {
namespace {

// Sends the use of `item`; a successful reply is applied first (while the definition still
// exists), then `onDone` hears the success.
template <class Item>
void SendUse(const Item& item, const char* action, JObjectPtr param,
             std::function<void(const Item&, const JTokenPtr&)> apply, UseDone onDone) {
  // The reply may come after the catalogue was reloaded, so the item is held weakly. If it is gone
  // by then, its apply step is skipped but the caller still hears true, because the server did
  // accept the use.
  SendItemRequest(action, std::move(param),
                  [self = item.weak_from_this(), apply = std::move(apply),
                   onDone = std::move(onDone)](const RPCResp& resp) {
                    if (!resp.Success()) {
                      if (onDone) onDone(false);
                      return;
                    }
                    if (const auto alive = self.lock())
                      apply(static_cast<const Item&>(*alive), resp.Ret);
                    if (onDone) onDone(true);
                  });
}

void SetTypeAmount(ItemType type, int amount) {
  if (BagModule* bag = Client::Ins() ? Client::Ins()->Bag : nullptr) {
    if (const ItemInfoPtr record = bag->AcquireItemInfo(type)) record->SetAmount(amount);
  }
}

}  // namespace

void CountedCard::OnUse(int amount, const std::vector<std::string>& args, UseDone onDone) {
  SendUse<CountedCard>(
      *this, Action(), Param(amount, args),
      [](const CountedCard& card, const JTokenPtr& result) { card.Apply(result); },
      std::move(onDone));
}

JObjectPtr CountedCard::Param(int amount, const std::vector<std::string>& /*args*/) const {
  const JObjectPtr param = JObject::New();
  param->Add("amount", amount);
  return param;
}

void CountedCard::Apply(const JTokenPtr& result) const {
  // Inside the class, ItemType is the card's own field, which hides the enum of that name. The
  // reply holds a total, so it is set, not added.
  SetTypeAmount(ItemType, result->AsObject()["amount"]->AsInt());
}

JObjectPtr ChangeNameCard::Param(int /*amount*/, const std::vector<std::string>& args) const {
  const JObjectPtr param = JObject::New();
  // Without arguments an empty name is sent; arguments after the first are ignored.
  param->Add("name", args.empty() ? std::string() : args.front());
  return param;
}

void ChangeNameCard::Apply(const JTokenPtr& result) const {
  const JObjectPtr reply = result->AsObject();
  const std::string& name = reply["name"]->AsString();
  if (const auto& renamed = ItemHooks::Get().renamed) renamed(name);
  // The base step reads the remaining number of cards from the same reply that carried the name.
  CountedCard::Apply(reply);
}

JObjectPtr ResetCard::Param(int /*amount*/, const std::vector<std::string>& /*args*/) const {
  const JObjectPtr param = JObject::New();
  // The server is told which item is used, not how many, so the amount passed to OnUse has no
  // effect.
  param->Add("id", ID);
  return param;
}

void SkinItem::OnUse(int /*amount*/, const std::vector<std::string>& /*args*/, UseDone onDone) {
  const JObjectPtr param = JObject::New();
  param->Add("id", ID);
  SendUse<SkinItem>(
      *this, "Item.UseSkin", param,
      [](const SkinItem& skin, const JTokenPtr&) {
        // Only the success counts here; the reply's content is not read.
        if (SkinModule* skins = Client::Ins() ? Client::Ins()->Skin : nullptr)
          skins->UseSuccess(skin);
      },
      std::move(onDone));
}

}  // namespace xq
