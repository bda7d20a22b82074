#pragma once

#include <string>

namespace xq::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;  // standard output; standard error is left on the test's own
};

// Runs a shell command line and collects its standard output.
ToolResult RunTool(const std::string& commandLine);

// Wraps a text in single quotes for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace xq::test
