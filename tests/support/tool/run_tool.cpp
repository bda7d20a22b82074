/*
 * Runs a command through the shell with popen, and quotes texts so that the shell takes each as
 * one word.
 */
#include "tests/support/tool/run_tool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace xq::test {

ToolResult RunTool(const std::string& commandLine) {
  ToolResult result;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit code and gives -1, the same as a failed popen.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Single quotes cannot hold their own kind, so the quoted part ends, an escaped quote
      // follows and a new part starts: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace xq::test
