/*
 * Checks the rules of the patch list: which offered entries a client takes, how entries are
 * replaced, how download URLs are built and which names may become files. A newer version or a
 * deletion decides what is taken, not a differing digest. The list keeps its insertion order, and
 * the filtered result follows the order of the offer.
 */
#include "framework/update/patch_index.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(PatchIndex, FilterTakesNewNamesDeletionsAndHigherVersions) {
  PatchIndex local;
  local.UpdatePatch("same", {3, 1, "aa"});
  local.UpdatePatch("older", {3, 1, "aa"});
  local.UpdatePatch("newer", {5, 1, "aa"});
  local.UpdatePatch("gone", {1, 1, "aa"});
  PatchIndex offered;
  offered.UpdatePatch("same", {3, 1, "bb"});   // same version: kept as it is
  offered.UpdatePatch("older", {4, 2, "cc"});  // higher version: fetched
  offered.UpdatePatch("newer", {4, 2, "cc"});  // lower version: kept
  offered.UpdatePatch("gone", {0, 0, ""});     // deletion: always taken
  offered.UpdatePatch("fresh", {1, 0.5f, "dd"});
  const auto wanted = FilterNewPatches(offered, local);
  ASSERT_EQ(wanted.size(), 3u);
  EXPECT_EQ(wanted[0].first, "older");
  EXPECT_EQ(wanted[1].first, "gone");
  EXPECT_EQ(wanted[2].first, "fresh");
  // The sum runs over the whole offer, not just what is wanted: 1 + 2 + 2 + 0 + 0.5.
  EXPECT_FLOAT_EQ(offered.TotalPatchSize(), 5.5f);  // the deletion counts nothing
}

TEST(PatchIndex, UpdatePatchReplacesInPlace) {
  PatchIndex index;
  index.UpdatePatch("a", {1, 1, "x"});
  index.UpdatePatch("b", {1, 1, "y"});
  index.UpdatePatch("a", {2, 3, "z"});
  ASSERT_EQ(index.Patches.size(), 2u);
  // The replaced entry keeps its first place instead of moving behind "b".
  EXPECT_EQ(index.Patches[0].first, "a");
  EXPECT_EQ(index.Patches[0].second, (Patch{2, 3, "z"}));
  EXPECT_EQ(index.Find("c"), nullptr);
}

TEST(PatchIndex, UrlFillsNameAndVersion) {
  PatchIndex index;
  index.PatchBaseURL = "https://cdn.example/p/{0}?v={1}&again={0}";
  // Each placeholder is filled wherever it occurs, here the name twice.
  EXPECT_EQ(index.PatchUrl("UI_!_GameBoard", {7, 0, "x"}),
            "https://cdn.example/p/UI_!_GameBoard?v=7&again=UI_!_GameBoard");
}

TEST(PatchIndex, OnlyPlainFileNamesAreSafe) {
  // Dots alone don't disqualify a name: "..x" isn't the parent folder, and "a.parts" doesn't end
  // in ".part".
  for (const char* name :
       {"UI_!_GameBoard", "language", "Data", "a.b", "..x", "part", "a.parts", "x.patchIndex"})
    EXPECT_TRUE(IsSafePatchName(name)) << name;
  // The index, its temporary, and any name that is the temporary of another file.
  for (const char* name :
       {"", ".", "..", ".patchIndex", ".patchIndex.part", ".patchIndexOld", "UI_!_GameBoard.part",
        ".part", "../evil", "/abs", "a/b", "a\\b", "..\\x"}) {
    EXPECT_FALSE(IsSafePatchName(name)) << name;
  }
  // Slashes are replaced, so a nested resource path becomes one plain file name in a flat folder.
  EXPECT_EQ(FlattenResourcePath("UI/Parts/CloseButton"), "UI_!_Parts_!_CloseButton");
}

}  // namespace
}  // namespace xq
