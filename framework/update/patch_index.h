#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xq {

// One file of a patch list.
struct Patch {
  int32_t Version = 0;
  float Size = 0;   // megabytes, as the server states them
  std::string MD5;  // of the file; empty: the file is to be deleted

  bool NeedDelete() const { return MD5.empty(); }
  bool operator==(const Patch&) const = default;
};

// A patch list: the one downloaded so far (the local index) or one the server offers.
struct PatchIndex {
  using Entry = std::pair<std::string, Patch>;  // file name, patch

  int32_t Version = -1;  // the application version code it belongs to
  int32_t PatchVersion = 0;
  std::string PatchBaseURL = "http://localhost/{0}?v={1}";  // {0}: file name, {1}: patch version
  std::string PatchInfo = "默认补丁包更新公告";
  std::vector<Entry> Patches;  // in the server's order

  const Patch* Find(std::string_view name) const;
  // Adds the patch, or replaces the one of that name in place.
  void UpdatePatch(const std::string& name, const Patch& patch);
  // Over the patches with a file (non-empty MD5).
  float TotalPatchSize() const;
  // The download address of one patch.
  std::string PatchUrl(const std::string& name, const Patch& patch) const;
};

// The patches of `offered` worth fetching against `local`: names the local index lacks,
// deletions, and patches with a higher version than the local one.
std::vector<PatchIndex::Entry> FilterNewPatches(const PatchIndex& offered, const PatchIndex& local);

// Patch file names come from the server and name files in the flat download folder: only
// plain names are accepted (no "/" or "\", not "." or ".."), and none that the client's own
// files use: nothing beginning with the index file's name, and no temporary of a replacing
// write (which would be overwritten and removed each time its file is written).
bool IsSafePatchName(std::string_view name);

// The download folder is flat: "UI/GameBoard" is the file "UI_!_GameBoard".
std::string FlattenResourcePath(std::string_view path);

inline constexpr std::string_view DOWNLOAD_DIR_NAME = "Update";
inline constexpr std::string_view DIR_SPLIT = "_!_";
inline constexpr std::string_view INDEX_FILE_NAME = ".patchIndex";

}  // namespace xq
