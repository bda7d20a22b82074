/*
 * Drives the settings screen: the switches are filled from live state when the dialog shows and
 * write straight back when the player flips them. Awake attaches one change listener per switch,
 * and OnUIShow then loads the positions silently, so loading triggers none of those listeners.
 * Three switches mirror the volumes of the AudioManager players, the other three mirror booleans
 * in PlayerPrefsAES. The page buttons take a URL from the client's config and hand it to the
 * native module. The feedback badge follows MainBoard::showFeedbackPoint, a flag TopPanel reads as
 * well.
 */
#include "table/menu/setting_dialog.h"

#include <functional>
#include <optional>
#include <string_view>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/defines.h"
#include "core/menu/start_board.h"
#include "core/native/native_module.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/audio/audio_player.h"
#include "framework/ui/dialogs/choose_lang_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/screens_by_name.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "table/menu/main_board.h"
#include "table/menu/setting_toggle.h"

namespace xq {

namespace {

// Nothing reads the flag; its initializer is there for the side effect of registering the opener
// under this name during static initialization.
[[maybe_unused]] const bool kNamed =
    ZUI::ScreensByName::Register("SettingDialog", [] { SettingDialog::Show(); });

// An event is dropped silently while there is no client or analytics module, so callers need no
// check of their own.
void Report(std::string_view event, std::optional<StatParams> params = std::nullopt) {
  const Client* client = Client::Ins();
  if (client && client->Analytcs) client->Analytcs->Event(event, params);
}

void OpenPage(const std::string& url) {
  const Client* client = Client::Ins();
  if (client && client->Native) client->Native->OpenNativeView(url);
}

std::string AccountPassPage(const char* path) {
  const Client* client = Client::Ins();
  return (client && client->Config ? client->Config->AccountPassURL : std::string()) + path;
}

// The three sound channels of the scene; null while the scene has none.
AudioPlayer* Channel(rt::Ref<AudioPlayer> AudioManager::*player) {
  // player is a pointer to member, so one helper serves all three channels; a missing manager and
  // an empty slot both come back as null.
  return AudioManager::Ins ? (AudioManager::Ins->*player).get() : nullptr;
}

void SetChannel(rt::Ref<AudioPlayer> AudioManager::*player, bool on) {
  if (AudioPlayer* channel = Channel(player)) channel->SetVol(on ? 1.0f : 0.0f);
}

// Any volume above zero reads as on: a channel at 0.4 shows as on, and turning it off and on again
// leaves it at 1.0.
bool ChannelOn(rt::Ref<AudioPlayer> AudioManager::*player) {
  const AudioPlayer* channel = Channel(player);
  return channel && channel->Vol() > 0;
}

void SetSwitch(rt::Toggle* toggle, bool on) {
  if (!toggle) return;
  // Setting without notify keeps the change listener from reporting an event, rewriting the
  // setting or starting music during loading. That listener is also what refreshes the look, so
  // Refresh has to be called by hand here.
  toggle->SetIsOnWithoutNotify(on);
  if (auto* look = toggle->gameObject()->GetComponent<SettingToggle>()) look->Refresh();
}

}  // namespace

std::string SettingDialog::TermsOfServiceURL() {
  return AccountPassPage(StartBoard::TermsOfServicePath);
}

std::string SettingDialog::PrivacyPolicyURL() {
  return AccountPassPage(StartBoard::PrivacyPolicyPath);
}

void SettingDialog::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (stack) stack->Overlay({"UI/AlphaBG", kTemplate}, {});
}

void SettingDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("musicToggle", musicToggle);
  f("sfxToggle", sfxToggle);
  f("voiceToggle", voiceToggle);
  f("tipToggle", tipToggle);
  f("aiFirstToggle", aiFirstToggle);
  f("allowStrangerToggle", allowStrangerToggle);
  f("versionLabel", versionLabel);
  f("redPoint", redPoint, rt::Optional);
}

void SettingDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnIntroClick", &SettingDialog::OnIntroClick);
  m.Add("OnSwitchLangClick", &SettingDialog::OnSwitchLangClick);
  m.Add("OnTermsOfServiceClick", &SettingDialog::OnTermsOfServiceClick);
  m.Add("OnPrivacyPolicyClick", &SettingDialog::OnPrivacyPolicyClick);
  m.Add("OnReportClick", &SettingDialog::OnReportClick);
}

void SettingDialog::Awake() {
  UIBehaviour::Awake();
  struct Listener {
    rt::Toggle* toggle;
    const char* event;
    std::function<void(bool)> apply;
  };
  const Listener listeners[] = {
      {musicToggle.get(), "设置_背景音乐",
       [](bool on) {
         SetChannel(&AudioManager::MusicPlayer, on);
         if (on && AudioManager::Ins) AudioManager::Ins->PlayRandomMusic();
       }},
      {sfxToggle.get(), "设置_游戏音效", [](bool on) { SetChannel(&AudioManager::SfxPlayer, on); }},
      {voiceToggle.get(), "设置_人物语音",
       [](bool on) { SetChannel(&AudioManager::VoicePlayer, on); }},
      {tipToggle.get(), "设置_落子提示",
       [](bool on) { PlayerPrefsAES::SetBool(Defines::SettingShowHint, on); }},
      {aiFirstToggle.get(), "设置_电脑先行",
       [](bool on) { PlayerPrefsAES::SetBool(Defines::SettingAiFirst, on); }},
      {allowStrangerToggle.get(), "设置_允许陌生人约战",
       [](bool on) { PlayerPrefsAES::SetBool(Defines::SettingAllowStranger, on); }},
  };
  for (const Listener& listener : listeners) {
    if (!listener.toggle) continue;
    rt::Toggle* toggle = listener.toggle;
    // The listener outlives the local table, so it copies the event pointer and the apply function
    // instead of referring to the array. The event text is a string literal and stays valid.
    listener.toggle->onValueChanged.AddListener(
        [toggle, event = listener.event, apply = listener.apply](bool on) {
          Report(event, StatParams{{LocalizedUtil::t(kStateParamKey), on}});
          apply(on);
          // A switch flipped without a pointer (the TV remote) shows its look too.
          if (auto* look = toggle->gameObject()->GetComponent<SettingToggle>()) look->Refresh();
        });
  }
}

void SettingDialog::LoadSwitches() {
  SetSwitch(musicToggle.get(), ChannelOn(&AudioManager::MusicPlayer));
  SetSwitch(sfxToggle.get(), ChannelOn(&AudioManager::SfxPlayer));
  SetSwitch(voiceToggle.get(), ChannelOn(&AudioManager::VoicePlayer));
  // The last argument is the value used while nothing is stored: hints and allowing strangers
  // start on, AI first starts off.
  SetSwitch(tipToggle.get(), PlayerPrefsAES::GetBool(Defines::SettingShowHint, true));
  SetSwitch(aiFirstToggle.get(), PlayerPrefsAES::GetBool(Defines::SettingAiFirst, false));
  SetSwitch(allowStrangerToggle.get(),
            PlayerPrefsAES::GetBool(Defines::SettingAllowStranger, true));
}

void SettingDialog::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  Report("设置入口");
  LoadSwitches();
  SetVersionLabel();
  SetFeedBackPoint(MainBoard::showFeedbackPoint);
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->ShowBanner("");
}

void SettingDialog::SetVersionLabel() {
  if (!versionLabel) return;
  const Client* client = Client::Ins();
  // A version of 1.4.2 reads v1.4.2; without a client, config or version the label is a bare v.
  const std::string version =
      client && client->Config ? client->Config->Version.value_or("") : std::string();
  versionLabel->set_text("v" + version);
}

void SettingDialog::SetFeedBackPoint(bool active) {
  if (redPoint) redPoint->SetActive(active);
}

void SettingDialog::OnIntroClick() {
  Report("设置_游戏说明");
  if (ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kIntroTemplate))
    stack->Overlay({"UI/AlphaBG", kIntroTemplate}, {});
}

void SettingDialog::OnSwitchLangClick() {
  ChooseLangDialog::Show();
}

void SettingDialog::OnTermsOfServiceClick() {
  OpenPage(TermsOfServiceURL());
}

void SettingDialog::OnPrivacyPolicyClick() {
  OpenPage(PrivacyPolicyURL());
}

void SettingDialog::OnReportClick() {
  const Client* client = Client::Ins();
  if (client && client->Config) OpenPage(client->Config->FeedbackURL.value_or(""));
  // The badge is cleared even when no page could be opened. Hiding the node changes just this
  // instance; clearing the shared flag keeps the badge from returning at the next show and lets
  // TopPanel drop its own on resume.
  SetFeedBackPoint(false);
  MainBoard::showFeedbackPoint = false;
}

}  // namespace xq
