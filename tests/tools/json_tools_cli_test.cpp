/*
 * Runs the jsonfmt and datacheck executables through a shell and compares their exit codes and
 * what they print. Jsonfmt() builds a pipeline that feeds text on standard input, Fixture() gives
 * the path for runs that read a file, and RunTool returns the exit code with the captured output.
 * In both tools 0 means success, 1 means input that cannot be used and 2 means a wrong command
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tool/run_tool.h"

namespace xq::test {
namespace {

std::string Jsonfmt(const std::string& input, const std::string& args = "") {
  // printf with '%s' passes backslashes and percent signs through untouched and adds no newline,
  // so the tool reads exactly the given text.
  return "printf '%s' " + ShellQuote(input) + " | " + XQ_JSONFMT_PATH + " " + args;
}

std::string Fixture(const std::string& name) {
  return std::string(XQ_TOOLS_FIXTURES) + "/" + name;
}

TEST(JsonfmtCli, WritesCompactOrIndented) {
  const std::string doc = R"({"a":1,"b":[1,2],"c":{}})";
  ToolResult compact = RunTool(Jsonfmt(doc));
  EXPECT_EQ(compact.exitCode, 0);
  EXPECT_EQ(compact.out, doc + "\n");
  ToolResult pretty = RunTool(Jsonfmt(doc, "--pretty"));
  EXPECT_EQ(pretty.exitCode, 0);
  EXPECT_EQ(pretty.out, "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t],\n\t\"c\": {\n\t}\n}\n");
  ToolResult from_file = RunTool(std::string(XQ_JSONFMT_PATH) + " " + Fixture("data_columes.json"));
  EXPECT_EQ(from_file.exitCode, 0);
  EXPECT_EQ(from_file.out.substr(0, 15), R"({"MiscConfig":{)");
}

TEST(JsonfmtCli, BadInputExitsWithTheReadersMessage) {
  struct Case {
    std::string input;
    std::string message;
  };
  // 93 is the character code of ']', met where a value must follow the comma. A bare number is
  // refused although it is a JSON value.
  const Case cases[] = {
      {"[1,]", "jsonfmt: Invalid token '93' in input string\n"},
      {"5", "jsonfmt: Invalid token 'Number' in input string\n"},
      {"{\"a\":", "jsonfmt: Input doesn't evaluate to proper JSON text\n"},
      {"  ", "jsonfmt: the input holds no JSON text\n"},
  };
  for (const Case& c : cases) {
    // The order of the redirections matters: errors go to the captured stream first, then normal
    // output is dropped. Swapped, both would be lost.
    ToolResult result = RunTool(Jsonfmt(c.input) + " 2>&1 >/dev/null");
    EXPECT_EQ(result.exitCode, 1) << c.input;
    EXPECT_EQ(result.out, c.message) << c.input;
  }
  EXPECT_EQ(RunTool(std::string(XQ_JSONFMT_PATH) + " /no/such/file 2>/dev/null").exitCode, 1);
  EXPECT_EQ(RunTool(std::string(XQ_JSONFMT_PATH) + " --bad 2>/dev/null").exitCode, 2);
}

TEST(DatacheckCli, ListsTablesAndNamesTheProblem) {
  ToolResult ok = RunTool(std::string(XQ_DATACHECK_PATH) + " " + Fixture("data_columes.json"));
  EXPECT_EQ(ok.exitCode, 0);
  // Short rows are reported but do not fail the run.
  EXPECT_EQ(ok.out,
            "MiscConfig: 1 rows, 2 columns\n"
            "Item: 2 rows, 3 columns, 1 short rows (missing cells read as none)\n");
  ToolResult repeated = RunTool(std::string(XQ_DATACHECK_PATH) + " " +
                                Fixture("data_repeated_column.json") + " 2>&1 >/dev/null");
  EXPECT_EQ(repeated.exitCode, 1);
  EXPECT_EQ(repeated.out, "datacheck: Column \"ID\" repeats (table \"Shop\")\n");
  ToolResult empty = RunTool(std::string(XQ_DATACHECK_PATH) + " /dev/null 2>&1 >/dev/null");
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out, "datacheck: Data is not a JSON object\n");
  EXPECT_EQ(RunTool(std::string(XQ_DATACHECK_PATH) + " 2>/dev/null").exitCode, 2);
}

}  // namespace
}  // namespace xq::test
