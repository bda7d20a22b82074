/*
 * Checks that a faulty host script is refused with a message a script writer can act on. One table
 * feeds faulty texts straight to the parser and looks for a telling fragment in the exception. A
 * separate test goes through a script file and the host's constructor, where the message must also
 * name the file and a host that is already running must stay registered.
 */
#include "host/host_script.h"

#include <gtest/gtest.h>

#include <string>

#include "host/desktop_host.h"
#include "runtime/core/host_bridge.h"
#include "tests/host/host_fixture.h"

namespace xq::testing {
namespace {

// One faulty script and the part of the message that must point at the fault.
struct RefusedCase {
  const char* script;
  const char* problem;
};

class RefusedScript : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedScript, NamesTheProblem) {
  try {
    HostScript::Parse(GetParam().script);
    ADD_FAILURE() << "accepted";
  } catch (const HostScriptError& e) {
    // Only a fragment is compared, so wording around it may change freely; on failure the full
    // message is printed.
    EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    HostScript, RefusedScript,
    ::testing::Values(
        RefusedCase{R"({"answers": {"login": )", "not valid JSON"},
        RefusedCase{"[1]", "must be a JSON object"},
        RefusedCase{R"({"answer": {}})", R"(unknown key "answer" in the script)"},
        RefusedCase{R"({"answers": {"flyToTheMoon": {"value": 1}}})",
                    R"(unknown function "flyToTheMoon")"},
        RefusedCase{R"({"unmap": ["reviews"]})", R"(unknown function "reviews")"},
        RefusedCase{R"({"answers": {"login": {"value": {}, "dealy": 1}}})",
                    R"(unknown key "dealy")"},
        RefusedCase{R"({"answers": {"login": {"value": {}, "delay": -1}}})",
                    R"("delay" must be seconds)"},
        RefusedCase{R"({"answers": {"login": {"value": 1, "text": "x"}}})",
                    R"(both "value" and "text")"},
        RefusedCase{R"({"answers": {"login": {"delay": 1}}})", R"(needs "value" or "text")"},
        RefusedCase{R"({"answers": {"quit": {"value": 1}}})", R"("quit" gives no answer)"},
        RefusedCase{R"({"answers": {"isVideoAdsReady": {"text": "yes"}}})",
                    "must be {\"value\": true or false}"},
        RefusedCase{R"({"answers": {"getPkgType": {"value": "p", "delay": 1}}})",
                    R"(unknown key "delay")"},
        RefusedCase{R"({"answers": {"showVideoAds": {"begin": {}}}})", R"(unknown key "begin")"},
        RefusedCase{R"({"options": {"openPages": "yes"}})",
                    R"(option "openPages" must be true or false)"}));

TEST(HostScriptFile, ARefusedScriptNamesItsFileAndStartsNoHost) {
  HostFixture f;  // a working host first, then one that is refused
  // Options writes the text to script.json in the fixture's folder and points scriptFile at it.
  DesktopHostOptions options = f.Options(R"({"answers": {"nope": {"value": 1}}})");
  try {
    // The options are passed as an lvalue, not moved, because the handler still reads scriptFile
    // and the last check reuses them.
    DesktopHost refused(options);
    ADD_FAILURE() << "accepted";
  } catch (const HostScriptError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(options.scriptFile->string()), std::string::npos) << message;
    EXPECT_NE(message.find(R"(unknown function "nope")"), std::string::npos) << message;
  }
  // The working host is still the one registered.
  EXPECT_EQ(rt::HostText(f.Static("DesktopNative", "getFunc", {int32_t{11}})), "login");

  // A path with no file behind it must raise the same exception type as a faulty script.
  options.scriptFile = f.folder / "missing.json";
  EXPECT_THROW(DesktopHost{options}, HostScriptError);
}

}  // namespace
}  // namespace xq::testing
