/*
 * Runs a table of command lines through ParseCommandLine and checks, line by line, that options
 * come back or that the error holds a given fragment. The fragment ties a refusal to one rule, so
 * a line turned down for a different reason still fails. The table looks at success and error text
 * alone, so one line is parsed again at the end to read the values it produced.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(CommandLine, WhereTheCommandStandsAndWhatPlayNeeds) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // "" when the line parses
    };
    const std::vector<Case> cases = {
        {{"--content", "X", "check-content"}, ""},
        {{"--data-dir", "D", "--content", "X", "play", "--level", "2"}, ""},
        {{"--debug", "check-content"}, "'check-content' is a command: it goes first"},
        {{"check-content", "play"}, "'play' is a command: it goes first"},
        {{"check-content", "levels"}, "'levels' is not an option"},
        {{"play"}, "play needs --level N"},
        {{"play", "--seed", "3", "--headless"}, "play needs --level N"},
        {{"play", "--level", "3"}, ""},
        {{"play", "--replay", "r.txt", "--headless"}, ""},
        {{"play", "--replay", "r.txt", "--speed", "4"}, ""},
        {{"play", "--replay", "r.txt", "--level", "3"}, "leave out --level"},
        {{"play", "--level", "3", "--speed", "4"}, "it goes with --replay FILE"},
        {{"play", "--replay", "r.txt", "--record", "s.txt"}, "it makes none"},
        {{"play", "--replay", "r.txt", "--speed", "17"}, "--speed needs a number"},
        {{"--record", "w.txt", "--demo"}, "the demo and the sprite sheet are no game"},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed.options) << line << parsed.error;
        } else {
            EXPECT_FALSE(parsed.options) << line;
            // A fragment is enough, so the wording around it may change without touching the
            // table.
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << line << parsed.error;
        }
    }
    // X is the value of --content and is not taken for a command, so check-content still counts as
    // the first one.
    const ParseResult moved = ParseCommandLine({"--content", "X", "check-content"});
    ASSERT_TRUE(moved.options);
    EXPECT_EQ(moved.options->command, Command::CheckContent);
    EXPECT_EQ(moved.options->content, "X");
}

}  // namespace
}  // namespace app
