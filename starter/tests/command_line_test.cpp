/*
 * Feeds argument lists to parse_command_line and compares the action and error text with what each
 * row of a table expects. No arguments or a single known option is accepted, two options together
 * are refused, and a leading "class" passes the rest to a named tool with operand rules of its
 * own. The tool, its operands and the kiosk flag are not in the table, so separate calls after the
 * loop check them.
 */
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
  // Accepted rows are compared with an empty error, so a stray message beside a valid action fails
  // too. A mistyped tool name gets the list of tools, while a known tool with wrong operands gets
  // its own usage line.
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
           Case{{"--settings"}, Action::Settings, ""},
           Case{{"--kiosk"}, Action::Run, ""},
           Case{{"--kiosk", "--settings"}, Action::Invalid, "one option at a time"},
           Case{{"class", "list"}, Action::Class, ""},
           Case{{"class", "gallery", "/tmp/g"}, Action::Class, ""},
           Case{{"class", "rename", "Аня", "Анна"}, Action::Class, ""},
           Case{{"class", "rename", "Аня"}, Action::Invalid, "usage: parta class rename OLD NEW"},
           Case{{"class"},
                Action::Invalid,
                "class: name a tool: list, collect, hand-out, gallery, init, rename"},
           Case{{"class", "collect"}, Action::Invalid, "usage: parta class collect DEST"},
           Case{{"class", "hand-out", "A.PSN"},
                Action::Invalid,
                "usage: parta class hand-out FILE LESSON"},
           Case{{"class", "init", "/srv/k", "--group", "klass"}, Action::Class, ""},
           Case{{"class", "init", "/srv/k", "--gruop", "klass"},
                Action::Invalid,
                "usage: parta class init DATA [--group GROUP]"},
           Case{{"class", "remove"},
                Action::Invalid,
                "class: unknown tool remove; the tools are list, collect, hand-out, gallery, "
                "init, rename"},
       }) {
    std::string trace;
    for (std::string_view a : c.args) trace += std::string(a) + " ";
    SCOPED_TRACE(trace);
    // --kiosk alone gives Action::Run, just as no arguments do, so the action cannot tell the two
    // apart and the flag is checked below.
    const CommandLine parsed = parse_command_line(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
  }
  const CommandLine hand_out =
      parse_command_line(std::vector<std::string_view>{"class", "hand-out", "A.PSN", "geometry"});
  EXPECT_EQ(hand_out.tool, ClassTool::HandOut);
  // "class" and the tool name are taken off: of four arguments the last two remain, in the order
  // given.
  EXPECT_EQ(hand_out.operands, (std::vector<std::string>{"A.PSN", "geometry"}));
  EXPECT_TRUE(parse_command_line(std::vector<std::string_view>{"--kiosk"}).kiosk);
  EXPECT_FALSE(parse_command_line(std::vector<std::string_view>{}).kiosk);
}

}  // namespace
}  // namespace parta::starter
