#pragma once

namespace xq {

// Links the login module and the account pass to what they meet only here: the analytics
// account, the in-app purchase module's product list and the notice dialog; the start
// screen's age notice and the older version's import and account merge.
void InstallLoginLinks();

}  // namespace xq
