// The table's generated pictures and sounds: the sprites and clips the code and templates name,
// the piece atlas of every piece skin, and the generators' committed output being current.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "framework/ui/widgets/atlas.h"
#include "runtime/assets/audio_clip.h"
#include "runtime/testing/test_world.h"
#include "table/game/chess_piece.h"
#include "table/game/turn_timer.h"
#include "tests/support/files/temp_folder.h"
#include "tests/table/table_fixture.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

// The codes run 8 to 14 and 16 to 22, seven for each side with 15 left out. The two names added by
// hand do not come from SpriteName: they are the mated kings' pictures, and the screens test
// expects "bkm" on the black king after mate.
std::vector<std::string> PieceSprites() {
  std::vector<std::string> out;
  for (int pc : {8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22})
    out.push_back(CChessPiece::SpriteName(pc));
  out.push_back("rkm");
  out.push_back("bkm");
  return out;
}

// ASSERT_TRUE leaves only this helper, so a missing atlas fails once and the caller still goes on
// to its next atlas. Sprites use EXPECT, so one run reports every missing name.
void ExpectSprites(const std::string& atlasPath, const std::vector<std::string>& names) {
  std::shared_ptr<Atlas> atlas = Atlas::Load(atlasPath);
  ASSERT_TRUE(atlas) << atlasPath;
  for (const std::string& name : names)
    EXPECT_TRUE(atlas->GetSprite(name)) << atlasPath << ":" << name;
}

TEST(TableAssets, EveryNamedSpriteIsThere) {
  rt::test::World w({.assets = XQ_PACKAGED_ASSETS});
  for (int skin = 301; skin <= 305; ++skin)
    ExpectSprites("PieceAtlas/" + std::to_string(skin), PieceSprites());
  std::vector<std::string> slots;
  // Two sides by six letters give twelve names, "rr" to "bp"; no king is asked for.
  for (const char* side : {"r", "b"})
    for (const char* letter : {"r", "n", "b", "a", "c", "p"})
      slots.push_back(std::string(side) + letter);
  ExpectSprites("Atlas/PlaceHolder", slots);
  ExpectSprites(TurnTimer::kAtlas,
                {"d_progress", "d_progress_effect", "d_progress_red", "d_progress_effect_red"});
  std::vector<std::string> pieceViews, backViews;
  for (int skin = 301; skin <= 305; ++skin) pieceViews.push_back("i_piece" + std::to_string(skin));
  for (int skin = 101; skin <= 105; ++skin)
    backViews.push_back("i_background" + std::to_string(skin));
  ExpectSprites("PieceSkinView", pieceViews);
  ExpectSprites("BgSkinView", backViews);
  // Board pictures are looked up as files on disk, so this proves that they exist and not that
  // they decode.
  for (int skin = 201; skin <= 205; ++skin)
    EXPECT_TRUE(fs::exists(fs::path(XQ_PACKAGED_ASSETS) / "BoardSkin" /
                           ("f_board_" + std::to_string(skin) + ".jpg")));
}

TEST(TableAssets, EveryClipTheTableAndTheSeatsPlayIsThere) {
  // The table has to be up first, because the clip names are read from its own resource fields.
  test::TableWorld table;
  const CChessRes& res = table.chess().res;
  std::vector<std::string> clips = {res.sfxWin,   res.sfxLose,  res.sfxDraw,   res.sfxStart,
                                    res.sfxClick, res.sfxMove,  res.voCapture, res.voCheck,
                                    res.voMate,   res.voTimeout};
  for (int id = 0; id <= 13; ++id) clips.push_back("ChatVoice/Chat_" + std::to_string(id));
  // Holds whole file contents, so two identical clips collapse into one entry and the size falls
  // below the fourteen ids, 0 to 13.
  std::set<std::string> chatSounds;
  for (const std::string& clip : clips) {
    std::shared_ptr<rt::AudioClip> loaded = rt::Assets::Load<rt::AudioClip>(clip);
    // Stops the test here, since the next lines dereference the clip.
    ASSERT_TRUE(loaded) << "no clip '" << clip << "'";
    // Short calls, not tracks: none may hold up the next move's sound.
    EXPECT_GT(loaded->duration(), 0.02) << clip;
    EXPECT_LT(loaded->duration(), 2.0) << clip;
    if (clip.starts_with("ChatVoice/"))
      chatSounds.emplace(loaded->bytes().begin(), loaded->bytes().end());
  }
  EXPECT_EQ(chatSounds.size(), 14u) << "two chat presets sound alike";
}

// A file that cannot be opened reads as an empty string, so a missing packaged file shows as a
// mismatch with any non-empty generated one.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TableAssets, TheCommittedPicturesAndSoundsAreWhatTheGeneratorsMake) {
  test::TempFolder out;
  for (const std::string tool : {XQ_ART_TOOLS "/make_skins.py", XQ_ART_TOOLS "/make_table_art.py",
                                 XQ_SOUND_TOOLS "/make_sounds.py"}) {
    const std::string command = "/usr/bin/python3 " + tool + " --out " + out.path().string();
    // A generator that fails ends the test before half-written output is compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  int files = 0;
  // The walk covers what the generators wrote, so packaged files that no generator makes are not
  // compared.
  for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), out.path());
    EXPECT_EQ(Bytes(entry.path()), Bytes(fs::path(XQ_PACKAGED_ASSETS) / relative))
        << relative << " is stale";
    ++files;
  }
  // Without this, generators that exit with 0 but write nothing would pass, as the loop would have
  // nothing to compare.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace xq
