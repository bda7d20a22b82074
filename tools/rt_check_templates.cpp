// rt-check-templates DIR: loads and instantiates every template and scene under DIR headless,
// prints each problem on its own line and exits 1 when there is any (2 for bad usage).

#include <cstdio>
#include <filesystem>

#include "runtime/testing/template_check.h"

int main(int argc, char** argv) {
  if (argc != 2 || !std::filesystem::is_directory(argv[1])) {
    std::fprintf(stderr, "usage: rt-check-templates DIR\n");
    return 2;
  }
  const rt::test::TemplateReport report = rt::test::CheckTemplates(argv[1]);
  for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
  std::printf("%d files checked, %zu problems\n", report.filesChecked, report.problems.size());
  return report.problems.empty() ? 0 : 1;
}
