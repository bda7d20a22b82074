/*
 * Searches patch lists by name from the front, keeps their order, and decides which offered
 * patches are wanted and which names may become files. FilterNewPatches compares two lists;
 * UpdatePatch then records each result in the local one.
 */
#include "framework/update/patch_index.h"

#include <algorithm>

#include "framework/storage/file_bytes.h"

namespace xq {

// The pointer leads into Patches, so it must not be kept across an UpdatePatch that appends.
const Patch* PatchIndex::Find(std::string_view name) const {
  const auto found =
      std::find_if(Patches.begin(), Patches.end(), [&](const Entry& e) { return e.first == name; });
  return found == Patches.end() ? nullptr : &found->second;
}

void PatchIndex::UpdatePatch(const std::string& name, const Patch& patch) {
  for (Entry& entry : Patches) {
    if (entry.first == name) {
      entry.second = patch;
      return;
    }
  }
  Patches.emplace_back(name, patch);
}

float PatchIndex::TotalPatchSize() const {
  float total = 0;
  for (const auto& [name, patch] : Patches) {
    if (!patch.NeedDelete()) total += patch.Size;
  }
  return total;
}

std::string PatchIndex::PatchUrl(const std::string& name, const Patch& patch) const {
  std::string url;
  for (size_t i = 0; i < PatchBaseURL.size(); ++i) {
    if (PatchBaseURL.compare(i, 3, "{0}") == 0) {
      url += name;
      i += 2;
    } else if (PatchBaseURL.compare(i, 3, "{1}") == 0) {
      url += std::to_string(patch.Version);
      i += 2;
    } else {
      url += PatchBaseURL[i];
    }
  }
  return url;
}

std::vector<PatchIndex::Entry> FilterNewPatches(const PatchIndex& offered,
                                                const PatchIndex& local) {
  std::vector<PatchIndex::Entry> wanted;
  for (const auto& [name, patch] : offered.Patches) {
    const Patch* have = local.Find(name);
    // Deletions pass even when already recorded locally. Otherwise only the version counts: local
    // 2 against offered 2 is skipped, even if the MD5 differs.
    if (have == nullptr || patch.NeedDelete() || have->Version < patch.Version)
      wanted.emplace_back(name, patch);
  }
  return wanted;
}

bool IsSafePatchName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && !name.starts_with(INDEX_FILE_NAME) &&
         !name.ends_with(kReplacingSuffix) && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string FlattenResourcePath(std::string_view path) {
  std::string flat;
  for (const char c : path) {
    if (c == '/') {
      flat += DIR_SPLIT;
    } else {
      flat += c;
    }
  }
  return flat;
}

}  // namespace xq
