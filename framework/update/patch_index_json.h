#pragma once

#include <cstdint>
#include <string>

#include "framework/json/jtoken.h"
#include "framework/update/patch_index.h"

namespace xq {

// The local index file's JSON: {"Version", "PatchVersion", "URL", "Patches": {name: {"Version",
// "Size", "MD5"}}}.
JObjectPtr PatchIndexToJson(const PatchIndex& index);
PatchIndex PatchIndexFromJson(const JTokenPtr& json);

// The "P" object of a check reply (Type 0 or 2); missing members read as the sender's version
// code, patch version 0 and empty texts.
PatchIndex PatchIndexFromReply(const JTokenPtr& reply, int32_t senderVersion);

}  // namespace xq
