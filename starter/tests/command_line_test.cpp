#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parta::starter {
namespace {

TEST(CommandLine, TakesOneOptionAtMost) {
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::string error;
  };
  for (const Case& c : {
           Case{{}, Action::Run, ""},
           Case{{"--help"}, Action::Help, ""},
           Case{{"-h"}, Action::Help, ""},
           Case{{"--version"}, Action::Version, ""},
           Case{{"--data-dir"}, Action::DataDir, ""},
           Case{{"--reset-catalogue"}, Action::ResetCatalogue, ""},
           Case{{"--reset"}, Action::Invalid, "unknown option --reset"},
           Case{{"geometry"}, Action::Invalid, "no arguments are taken: geometry"},
           Case{{"--version", "--help"}, Action::Invalid, "one option at a time"},
       }) {
    SCOPED_TRACE(c.args.empty() ? "none" : std::string(c.args[0]));
    const CommandLine parsed = parse_command_line(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace parta::starter
