#pragma once

namespace xq {

// Links the resume after a login to the screens and features that exist: the table screen and
// the main menu. What is not built yet keeps the base's "not there".
void InstallResumeLinks();

}  // namespace xq
