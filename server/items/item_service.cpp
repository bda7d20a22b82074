/*
 * Checks each request's parameters first, then hands PostItemChange a closure that changes the
 * player's items and builds the reply. A bad parameter therefore throws before any job is posted,
 * while a shortage of cards shows only inside the job, when ItemStore::Add throws. Values worked
 * out from the request are captured by copy because the job may run after the handler has
 * returned. AddItemService ties the handlers to their method names.
 */
#include "server/items/item_service.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "framework/json/utf8.h"
#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

// Amounts are held as int64_t but capped at the int32_t maximum, so negating one cannot overflow.
constexpr int64_t kMaxUse = std::numeric_limits<int32_t>::max();

JObjectPtr AmountReply(int64_t amount) {
  const JObjectPtr reply = JObject::New();
  reply->Add("amount", amount);
  return reply;
}

// Takes the asked number of the first card of the kind.
void AddCardUse(HandlerTable& table, const char* method, ItemKind kind, StoreWriter& store,
                const ItemRules& rules) {
  table.Add(method, [&store, &rules, kind](const Call& call) {
    // The range starts at 1 because the amount is negated below; a negative one would add cards
    // instead of taking them.
    const int64_t amount = BoundedParam(call.params, "amount", 1, kMaxUse);
    const int card = rules.ItemOf(kind);
    PostItemChange(store, rules, call, [card, amount](ItemStore& items, Database&) {
      // With 2 cards held and 3 asked, the total would be -1, so Add throws and writes nothing.
      return AmountReply(items.Add(card, -amount));
    });
  });
}

// Covers the control ranges below 0x20 and 0x7F to 0x9F, plus the Unicode line and paragraph
// separators, which would break a name over lines. A plain space (0x20) passes.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// A name of 1 to `limit` characters without control characters, else a bad parameter.
std::string CheckedName(const Params& params, int limit) {
  std::string name = params.String("name");
  // Validity is tested before decoding, so the count below is taken from well-formed text. The
  // limit counts characters, not bytes: three Chinese characters take 9 bytes in UTF-8 but count
  // as 3.
  if (!utf8::IsValid(name)) throw ParamError("name");
  const std::u32string chars = utf8::DecodeText(name);
  if (chars.empty() || chars.size() > static_cast<size_t>(limit) ||
      std::any_of(chars.begin(), chars.end(), IsControl))
    throw ParamError("name");
  return name;
}

void ChangeName(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const std::string name = CheckedName(call.params, rules.nameLengthLimit);
  const int card = rules.ItemOf(ItemKind::ChangeNameCard);
  PostItemChange(store, rules, call,
                 [card, name, player = *call.player](ItemStore& items, Database& db) {
                   // The card goes first: with none left Add throws here and the UPDATE is not
                   // reached.
                   const int64_t left = items.Add(card, -1);
                   db.Prepare("UPDATE players SET name = ?1 WHERE id = ?2")
                       .Bind(1, name)
                       .Bind(2, player)
                       .Run();
                   const JObjectPtr reply = AmountReply(left);
                   reply->Add("name", name);
                   return reply;
                 });
}

void ResetGame(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const int card = call.params.Int("id");
  // KindOf gives an optional, and an empty one equals no value, so an unknown id is refused by the
  // same test as a card of another kind.
  if (rules.KindOf(card) != static_cast<int>(ItemKind::ResetCard)) throw ParamError("id");
  // The game-record counts live with the table's records; this takes the card.
  PostItemChange(store, rules, call,
                 [card](ItemStore& items, Database&) { return AmountReply(items.Add(card, -1)); });
}

void UseSkin(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const int skin = call.params.Int("id");
  const std::optional<int> kind = rules.KindOf(skin);
  if (!kind || !IsSkin(*kind)) throw ParamError("id");
  PostItemChange(store, rules, call, [skin, kind = *kind](ItemStore& items, Database&) {
    // ItemStore::UseSkin adds one of a skin whose amount is 0, so without this check a player
    // would be given a skin he does not own.
    if (!items.Owns(skin)) throw ShortOfItems();
    items.UseSkin(skin, kind);
    return JObject::New();
  });
}

struct MergeEntry {
  int id = 0;
  int64_t amount = 0;
};

// The five counted items, each at most once, amounts from 0.
std::vector<MergeEntry> MergeEntries(const Call& call, const ItemRules& rules) {
  // A request without parameters gives a null Raw(), which must not be indexed; it ends in the
  // same error as a missing list.
  const JTokenPtr list = call.params.Raw() ? call.params.Raw()["param"] : nullptr;
  if (!list || !list->IsArray()) throw ParamError("param");
  std::vector<int> allowed;
  for (const ItemKind kind : {ItemKind::Coin, ItemKind::BackCard, ItemKind::TipCard,
                              ItemKind::ChangeNameCard, ItemKind::ResetCard})
    allowed.push_back(rules.ItemOf(kind));
  std::vector<MergeEntry> entries;
  for (const JTokenPtr& value : *list->AsArray()) {
    if (!value->IsObject()) throw ParamError("param");
    const Params entry(value->AsObject(), "param.");
    const MergeEntry merge{entry.Int("id"), BoundedParam(entry, "amount", 0, kMaxUse)};
    const bool known = std::find(allowed.begin(), allowed.end(), merge.id) != allowed.end();
    // Repeats are refused rather than summed, so together with the check against the allowed ids
    // the list never grows past five entries and these linear scans stay short.
    const bool repeated = std::any_of(entries.begin(), entries.end(),
                                      [&](const MergeEntry& e) { return e.id == merge.id; });
    if (!known || repeated) throw ParamError("param.id");
    entries.push_back(merge);
  }
  return entries;
}

void MergeLocalItem(StoreWriter& store, const ItemRules& rules, const Call& call) {
  // MergeEntries runs while the closure is being built, so a bad list throws before the job exists
  // and the one claim is not used up.
  PostItemChange(
      store, rules, call, [entries = MergeEntries(call, rules)](ItemStore& items, Database&) {
        const JObjectPtr totals = JObject::New();
        // A second merge is answered with an empty object, not an error. An empty list uses up the
        // claim too.
        if (!items.ClaimOnce("local_items_merged")) return totals;
        for (const MergeEntry& entry : entries) {
          // A zero amount is valid input but gets neither an items row nor an entry in the reply.
          if (entry.amount == 0) continue;
          totals->Add(std::to_string(entry.id),
                      ItemObject(entry.id, items.Add(entry.id, entry.amount), entry.amount));
        }
        return totals;
      });
}

}  // namespace

// The handlers keep references to the store and the rules, so both must outlive the handler table.
void AddItemService(Services& services, StoreWriter& store, const ItemRules& rules) {
  HandlerTable& item = services.Service("Item");
  AddCardUse(item, "UseUndo", ItemKind::BackCard, store, rules);
  AddCardUse(item, "UseTipCard", ItemKind::TipCard, store, rules);
  item.Add("UseChangeName", [&store, &rules](const Call& call) { ChangeName(store, rules, call); });
  item.Add("UseResetGame", [&store, &rules](const Call& call) { ResetGame(store, rules, call); });
  item.Add("UseSkin", [&store, &rules](const Call& call) { UseSkin(store, rules, call); });
  services.Service("User").Add(
      "MergeLocalItem", [&store, &rules](const Call& call) { MergeLocalItem(store, rules, call); });
}

}  // namespace xq::server
