#pragma once
// The "rewards" of a pack's reply: item objects {id, amount} whose amounts are the new totals.

#include "framework/json/jtoken.h"

namespace xq {

// Applies every element in order, once all of them have been read: an element that is not an
// item object throws before any total changes. A missing list applies nothing.
void ApplyRewardTotals(const JTokenPtr& result);

}  // namespace xq
