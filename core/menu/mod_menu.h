#pragma once
// The menu scene's root module: it boots the client and is the main screen stack on which
// every board and dialog opens. When the scene starts it chooses the language, makes and
// starts the client and, once every module is ready, shows the start screen and asks for an
// update check. It restarts the client when a downloaded patch is ready and the player is on
// the main menu.

#include <cstdint>
#include <string>

#include "framework/json/jtoken.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/update/update_listener.h"
#include "runtime/core/ref.h"

namespace xq {

class ModMenu : public ZUI::ModMenu, public IUpdateListener {
  RT_COMPONENT_TAKING_OVER(ModMenu, ZUI::ModMenu)

 public:
  // Seconds an update check that found nothing stays good for.
  static constexpr int64_t kUpdateCheckInterval = 10800;

  // What the root module asks of the hot-update client.
  class Updater {
   public:
    virtual ~Updater() = default;
    virtual void Init(int32_t versionCode, bool enable) = 0;
    virtual void CheckUpdate(const std::string& url, JObjectPtr query,
                             IUpdateListener* listener) = 0;
    virtual void GoToMainUpdate() = 0;
    virtual void GotoPatchUpdate() = 0;
  };
  // The shared UpdateManager until another is installed; null restores it.
  static void InstallUpdater(Updater* updater);

  // Unix seconds of the last check that found nothing to do; 0 until then.
  static inline int64_t passUpdateTime = 0;
  // 0 no patch; 1 one was found and is being fetched; 2 one is ready for a restart.
  int hasPatch = 0;
  // The scene's loading picture (its node "Loading", beside the stack), shown until start-up
  // has finished.
  rt::Ref<rt::GameObject> loading;

  void CheckUpdateIfNeed();
  void RestartIfUpdate();

  void OnPassUpdate() override;
  void OnFindMainUpdate(const std::string& info) override;
  void OnFindPatchUpdate(const std::string& info, float size) override;
  void OnPatchDownloadProgress(const std::string&, float, int, int) override {}
  void OnPatchDownloadFail(const std::string&) override {}
  void OnPatchDownloadFinish() override {}
  void OnVerifyStart() override {}
  void OnVerifyFail() override {}
  void OnVerifySuccess() override {}
  void OnError(const std::string& error) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnClientReady();
  void OfferAccountMerge();
  static Updater& updater();

  bool booted_ = false;  // this stack started the client
};

}  // namespace xq
