/*
 * Converts patch lists between JSON and PatchIndex, for the local index file and for check
 * replies. Both readers share ReadPatches, which drops bad records one by one and keeps the rest,
 * so one bad entry does not cost the whole list.
 */
#include "framework/update/patch_index_json.h"

#include "framework/update/updater_log.h"

namespace xq {
namespace {

// Unsafe names are dropped here, so nothing later can write, read or delete through them.
std::vector<PatchIndex::Entry> ReadPatches(const JTokenPtr& patches) {
  std::vector<PatchIndex::Entry> out;
  const JObjectPtr object = patches ? patches->GetObject() : nullptr;
  if (!object) return out;
  for (const auto& [name, record] : *object) {
    if (!IsSafePatchName(name)) {
      UpdaterLog::LogError("skipped a patch with an unsafe file name: " + name);
      continue;
    }
    const JObjectPtr fields = record->GetObject();
    if (!fields) {
      UpdaterLog::LogError("skipped a patch record that is not an object: " + name);
      continue;
    }
    // A record without an MD5 reads as an empty one, and that marks the patch as a deletion.
    out.emplace_back(name, Patch{(*fields)["Version"]->OptInt(0), (*fields)["Size"]->OptFloat(0),
                                 (*fields)["MD5"]->OptString("")});
  }
  return out;
}

}  // namespace

// PatchInfo is not stored, so an index read back from the file carries the default text.
JObjectPtr PatchIndexToJson(const PatchIndex& index) {
  auto json = JObject::New();
  json->Add("Version", index.Version);
  json->Add("PatchVersion", index.PatchVersion);
  json->Add("URL", index.PatchBaseURL);
  auto patches = JObject::New();
  for (const auto& [name, patch] : index.Patches) {
    auto record = JObject::New();
    record->Add("Version", patch.Version);
    record->Add("Size", patch.Size);
    record->Add("MD5", patch.MD5);
    patches->Add(name, record);
  }
  json->Add("Patches", patches);
  return json;
}

PatchIndex PatchIndexFromJson(const JTokenPtr& json) {
  PatchIndex index;
  // The fallback -1 is no ordinary version code, so UpdateManager::Init treats an index without a
  // version as foreign and wipes the folder.
  index.Version = (*json)["Version"]->OptInt(-1);
  index.PatchVersion = (*json)["PatchVersion"]->OptInt(0);
  index.PatchBaseURL = (*json)["URL"]->OptString("");
  index.Patches = ReadPatches((*json)["Patches"]);
  return index;
}

PatchIndex PatchIndexFromReply(const JTokenPtr& reply, int32_t senderVersion) {
  PatchIndex index;
  // A reply may leave out its version; the list then counts as made for the client that asked.
  index.Version = (*reply)["Version"]->OptInt(senderVersion);
  index.PatchVersion = (*reply)["PatchVersion"]->OptInt(0);
  index.PatchInfo = (*reply)["Info"]->OptString("");
  index.PatchBaseURL = (*reply)["URL"]->OptString("");
  index.Patches = ReadPatches((*reply)["Patches"]);
  return index;
}

}  // namespace xq
