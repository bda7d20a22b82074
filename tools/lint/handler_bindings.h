#pragma once
// Handlers left unbound: every method a screen component offers to data (its method table)
// must be the target of at least one event in each template or scene file that carries the
// component, else a control that should call it was lost. Included templates are files of
// their own and answer for their own components.

#include <filesystem>
#include <string>
#include <vector>

namespace xq::lint {

// One problem line per handler no event of its file binds, "<logical>: node <path>:
// <Type>.<Method> is bound by no control"; files that do not parse are left to the load check.
// Needs the screen components registered (linked in).
std::vector<std::string> UnboundHandlers(const std::filesystem::path& assets);

}  // namespace xq::lint
