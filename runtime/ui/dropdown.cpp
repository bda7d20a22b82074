/*
 * Keeps a chosen index within a list of options and builds the open list on demand. Show makes one
 * toggle per option, from the template or from scratch, and connects each to Choose, which closes
 * the list and goes through Set. Set clamps the index, updates the caption and then tells the
 * listeners. `list_` doubles as the expanded state, so Show and Hide must keep it in step with the
 * objects.
 */
#include "runtime/ui/dropdown.h"

#include <algorithm>

#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/empty4raycast.h"
#include "runtime/ui/image.h"
#include "runtime/ui/layout/layout_utility.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"

namespace rt {
namespace {

// The open list and the blocker under it draw over every ordinary canvas.
constexpr int kListSortOrder = 30000;

// Reuses a canvas the object already has, such as one copied from the template.
void SortOnItsOwn(GameObject& go, int order) {
  auto* canvas = go.GetOrAddComponent<Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortOrder(order);
}

std::string ItemName(int index, const std::string& text) {
  return "Item " + std::to_string(index) + ": " + text;
}

}  // namespace

void Dropdown::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("options", options);
  // Visits `value_` directly, without Set's clamping or event, so RefreshShownValue has to cope
  // with an index out of range.
  f("value", value_);
  f("captionText", captionText, Optional);
  f("template", listTemplate, Optional);
  f("itemText", itemText, Optional);
  f("onValueChanged", onValueChanged);
}

void Dropdown::Start() {
  if (RectTransform* tpl = listTemplate.get()) tpl->gameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas, not under this object, so it would stay on screen if
  // it were not removed here.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t});
  // The caption can change although the value does not: with value 0 and no options it is blank
  // until the first text is added.
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Goes back to 0 without running onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
  caption->set_text(valid ? options[value_].text : std::string());
}

void Dropdown::Set(int v, bool notify) {
  // With 3 options, 7 becomes 2 and -1 becomes 0. With none, the inner max keeps the upper bound
  // at 0 instead of -1, since clamp needs low <= high.
  v = std::clamp(v, 0, std::max(0, static_cast<int>(options.size()) - 1));
  const bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  // Runs last, so listeners already see the new value and caption.
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || options.empty()) return;
  std::vector<Toggle*> items;
  GameObject* list = listTemplate ? MakeListFromTemplate(items) : MakePlainList(items);
  if (!list) return;
  list->set_name("Dropdown List");
  SortOnItsOwn(*list, kListSortOrder);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    // Set silently and before the listener is added, so that opening the list does not choose an
    // item and close it again.
    items[i]->SetIsOnWithoutNotify(i == value_);
    // The toggle's new state is ignored: switching the chosen item off also closes the list, and
    // Set then sees no change and stays quiet.
    items[i]->onValueChanged.AddListener([this, i](bool) { Choose(i); });
  }
  list_ = list;

  // Beneath the list, over everything else: a press outside the list closes it.
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // The root canvas lets the blocker cover the whole screen even when the drop-down sits in a
  // smaller nested canvas. Without a canvas above, the list opens with no blocker.
  if (canvas && (canvas = canvas->rootCanvas())) {
    GameObject* blocker = GameObject::Create("Blocker", canvas->transform());
    blocker->transform().Stretch();
    // 29999 against the list's 30000: the list's items are hit first, and presses beside them fall
    // to the blocker.
    SortOnItsOwn(*blocker, kListSortOrder - 1);
    blocker->AddComponent<Empty4Raycast>();
    blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
    blocker_ = blocker;
  }
}

GameObject* Dropdown::MakeListFromTemplate(std::vector<Toggle*>& items) {
  GameObject* list = Instantiate(*listTemplate->gameObject(), transform());
  if (!list) return nullptr;
  list->SetActive(true);
  auto* prototype = list->GetComponentInChildren<Toggle>(true);
  // Without a toggle there is nothing to copy per option; the copied list is removed and Show
  // leaves the drop-down closed.
  if (!prototype) {
    Destroy(list);
    return nullptr;
  }
  GameObject* proto = prototype->gameObject();
  RectTransform* parent = proto->transform().parent();
  // The label of each copy sits where `itemText` sits in the template's item.
  const std::string labelPath = LabelPath();
  const float itemHeight = proto->transform().rect().height;
  const Vec2 first = proto->transform().anchoredPosition();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    GameObject* item = Instantiate(*proto, parent);
    item->set_name(ItemName(i, options[i].text));
    item->SetActive(true);
    // With the first item at y = -5 and a height of 30, the items sit at -5, -35 and -65.
    item->transform().set_anchoredPosition(first - Vec2{0, itemHeight * float(i)});
    RectTransform* labelNode = labelPath.empty() ? nullptr : item->transform().Find(labelPath);
    Text* label = labelNode ? labelNode->gameObject()->GetComponent<Text>()
                            : item->GetComponentInChildren<Text>(true);
    if (label) label->set_text(options[i].text);
    items.push_back(item->GetComponent<Toggle>());
  }
  // The prototype stays in the list but hidden, so only the copies show.
  proto->SetActive(false);
  LayoutUtility::SetSizeWithCurrentAnchors(*parent, 1, itemHeight * float(options.size()));
  return list;
}

GameObject* Dropdown::MakePlainList(std::vector<Toggle*>& items) {
  GameObject* list = GameObject::Create("Dropdown List", transform());
  const float itemHeight = transform()->rect().height;
  RectTransform& t = list->transform();
  // Anchored along the drop-down's bottom edge with the pivot at its own top, the list hangs below
  // it; a width delta of 0 keeps the drop-down's width.
  t.set_anchorMin({0, 0});
  t.set_anchorMax({1, 0});
  t.set_pivot({0.5f, 1});
  t.set_anchoredPosition({});
  t.set_sizeDelta({0, itemHeight * float(options.size())});
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    GameObject* item = GameObject::Create(ItemName(i, options[i].text), &t);
    RectTransform& it = item->transform();
    it.set_anchorMin({0, 1});
    it.set_anchorMax({1, 1});
    it.set_pivot({0.5f, 1});
    // Measured from the list's top edge: at height 30, item 2 sits at -60.
    it.set_anchoredPosition({0, -itemHeight * float(i)});
    it.set_sizeDelta({0, itemHeight});
    item->AddComponent<Image>();
    GameObject* label = GameObject::Create("Item Label", &it);
    label->transform().Stretch();
    label->AddComponent<Text>()->set_text(options[i].text);
    items.push_back(item->AddComponent<Toggle>());
  }
  return list;
}

// Needs `listTemplate` to be set; Show takes the template route only then.
std::string Dropdown::LabelPath() const {
  const Text* label = itemText.get();
  const auto* item = listTemplate->gameObject()->GetComponentInChildren<Toggle>(true);
  if (!label || !item || !label->transform()->IsChildOf(item->transform())) return {};
  std::string path;
  for (const RectTransform* t = label->transform(); t != item->transform(); t = t->parent()) {
    // Climbs from the label, putting each parent in front: "Label", then "Row/Label". The item's
    // own name is left out because the lookup starts there.
    path = path.empty() ? t->name() : t->name() + "/" + path;
  }
  return path;
}

void Dropdown::Choose(int index) {
  // Closes first, so a value listener finds the drop-down collapsed and may open it again.
  Hide();
  set_value(index);
}

// Does nothing when already closed. Resetting the refs makes IsExpanded false at once, whenever
// the objects themselves go.
void Dropdown::Hide() {
  if (GameObject* list = list_.get()) Destroy(list);
  if (GameObject* blocker = blocker_.get()) Destroy(blocker);
  list_.reset();
  blocker_.reset();
}

}  // namespace rt
