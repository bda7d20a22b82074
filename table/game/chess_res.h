#pragma once
// The effect, sound and atlas names of the table, set in its template.

#include <memory>
#include <string>

#include "runtime/core/fields.h"

namespace xq {

class Atlas;

struct CChessRes {
  std::string fxStart, fxCheck, fxMate1, fxMate2, fxTimeout1, fxTimeout2;
  std::string sfxWin, sfxLose, sfxDraw, sfxStart, sfxClick, sfxMove;
  std::string voCapture, voCheck, voMate, voTimeout;
  std::string _pieceAtlas;        // name prefix of the piece atlases, one per piece skin
  std::string _placeHolderAtlas;  // the capture trays' slot outlines

  // The atlas of the piece skin in use, loaded on every call (a skin change shows on the
  // pieces placed afterwards).
  std::shared_ptr<Atlas> PieceAtlas() const;
  std::shared_ptr<Atlas> PlaceHolderAtlas() const;
  // One instance of the effect template under the game object, keeping its local placement.
  void SpawnFx(const std::string& fxPath) const;
  // On the scene's sound or voice channel; an empty name or a missing clip plays nothing.
  static void PlaySfx(const std::string& clipPath);
  static void PlayVoice(const std::string& clipPath);

  void Fields(rt::FieldVisitor& f);
};

}  // namespace xq
