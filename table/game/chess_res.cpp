/*
 * Keeps the table's asset names as plain strings and turns them into atlases, effects and sounds
 * at the moment of use. Both sound methods go through PlayOn with their own channel, so a missing
 * sound never stops the caller, and SpawnFx needs the game object as the effect's parent.
 */
#include "table/game/chess_res.h"

#include <stdexcept>
#include <string>

#include "core/client/client.h"
#include "core/player/skin_module.h"
#include "framework/localization/lresources.h"
#include "framework/ui/audio/audio_manager.h"
#include "framework/ui/widgets/atlas.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "table/game/cchess.h"

namespace xq {

void CChessRes::Fields(rt::FieldVisitor& f) {
  // Each name is paired with a pointer to its member, so one loop visits them all as optional
  // fields. A new string has to be added here as well to be visited.
  for (auto [name, field] : {std::pair{"fxStart", &fxStart},
                             {"fxCheck", &fxCheck},
                             {"fxMate1", &fxMate1},
                             {"fxMate2", &fxMate2},
                             {"fxTimeout1", &fxTimeout1},
                             {"fxTimeout2", &fxTimeout2},
                             {"sfxWin", &sfxWin},
                             {"sfxLose", &sfxLose},
                             {"sfxDraw", &sfxDraw},
                             {"sfxStart", &sfxStart},
                             {"sfxClick", &sfxClick},
                             {"sfxMove", &sfxMove},
                             {"voCapture", &voCapture},
                             {"voCheck", &voCheck},
                             {"voMate", &voMate},
                             {"voTimeout", &voTimeout},
                             {"_pieceAtlas", &_pieceAtlas},
                             {"_placeHolderAtlas", &_placeHolderAtlas}})
    f(name, *field, rt::Optional);
}

std::shared_ptr<Atlas> CChessRes::PieceAtlas() const {
  // The skin id is appended to the prefix, so skin 3 loads the atlas whose name is the prefix
  // followed by 3.
  return Atlas::Load(_pieceAtlas + std::to_string(SkinModule::CurrentSkinId(ItemType::PieceSkin)));
}

std::shared_ptr<Atlas> CChessRes::PlaceHolderAtlas() const {
  return Atlas::Load(_placeHolderAtlas);
}

void CChessRes::SpawnFx(const std::string& fxPath) const {
  auto tpl = LResources::Load<rt::Template>(fxPath);
  if (!tpl) {
    rt::Log::Error("no effect " + fxPath);
    return;
  }
  // Without a game object there is no parent, so the effect is not created.
  if (CChess::Ins) rt::Instantiate(*tpl, CChess::Ins->transform(), false);
}

namespace {

// The channel is a pointer to member, resolved on each call, so the caller names a channel without
// needing the audio manager to exist.
void PlayOn(rt::Ref<AudioPlayer> AudioManager::*channel, const std::string& clipPath) {
  AudioManager* audio = AudioManager::Ins;
  if (clipPath.empty() || !audio) return;
  AudioPlayer* player = (audio->*channel).get();
  if (!player) return;
  try {
    player->Play(clipPath);
  } catch (const std::invalid_argument&) {
    rt::Log::Warning("no clip " + clipPath);
  }
}

}  // namespace

void CChessRes::PlaySfx(const std::string& clipPath) {
  PlayOn(&AudioManager::SfxPlayer, clipPath);
}

void CChessRes::PlayVoice(const std::string& clipPath) {
  PlayOn(&AudioManager::VoicePlayer, clipPath);
}

}  // namespace xq
