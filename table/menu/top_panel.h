#pragma once
// The bar above the main menu and the full boards: the local player's badge, the coin and
// bamboo balances (popped when they change while the bar is seen), the feedback red dot and
// the two ways into the shop's currency page.

#include "core/client/client_event.h"
#include "core/client/multicast.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class TopPanel final : public ZUI::UIBehaviour {
  RT_COMPONENT(TopPanel, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/TopPanel";
  static constexpr float kPopScale = 1.3f;
  static constexpr float kPopStep = 0.1f;  // grow, hold and shrink each take this long

  // The badge's name; the avatar and frame are art of the template.
  rt::Ref<rt::Text> playerName;
  rt::Ref<rt::Text> coinCountText, bambooCountText;
  rt::Ref<rt::GameObject> coinNode, redPoint;

  void Refresh();
  void SetData();
  void SetFeedBackPoint(bool active);
  void OnCoinChanged();
  void OnBambooChanged();
  void OnAddCoinClick();
  void OnBambooClick();

  void OnUIShow(const rt::Args& args) override;
  void OnUIClose() override;
  void OnUIResume(bool fromCover) override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  void ShowAmount(rt::Text* text, int amount);
  static void PlayTween(rt::Text& text);
  static void StopTween(rt::Text* text);

  Multicast<>::Subscription coinChanged_, bambooChanged_;
  ListenerHandle mineChanged_ = 0;
};

}  // namespace xq
