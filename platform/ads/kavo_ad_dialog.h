#pragma once
// The house-advert dialog of TV builds: the advert's picture, the QR code of its link, a hint
// for its kind, and the reward button. The back button appears only after a few seconds, so
// the advert is seen before it can be closed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class RawImage;
}  // namespace rt

namespace xq {

class KavoAdInfo;

class KavoAdDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(KavoAdDialog, ZUI::UIBehaviour)

 public:
  static const std::vector<std::string> UINames;
  static constexpr double kBackDelay = 3;

  // Opens the dialog over the current screens when the advert module holds an advert.
  static void Show(std::function<void(bool)> onReward);

  void OnUIShowArgs(std::function<void(bool)> onReward);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&KavoAdDialog::OnUIShowArgs); }
  void OnUIClose() override;

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

  rt::Ref<rt::RawImage> img, QRCode;
  rt::Ref<rt::GameObject> btnBack, goInstall, goView;
  rt::Ref<rt::GameObject> goLoading;  // the busy ring while the picture loads
  std::shared_ptr<KavoAdInfo> info;
  std::function<void(bool)> onReward;

 private:
  void OnRewardClick();
  void OnBackClick();
  static void Close();
};

}  // namespace xq
