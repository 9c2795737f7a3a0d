#include "quicktools/LeanText.h"

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace leanTextTest {
namespace {

struct LeanCase {
    const char* name;
    std::string input;
    std::string lean;
};

TEST(LeanTextTest, DropsBlankAndCommentLinesAndKeepsCode) {
    const LeanCase cases[] = {
        {"blank and space-only lines go, trailing blanks go", "a\n\n  \nb  ", "a\nb"},
        {"indentation stays, trailing tabs go", "    x = 1;\t \n\ty();", "    x = 1;\n\ty();"},
        {"line comments go", "// intro\nint a;\n   // indented\nint b;", "int a;\nint b;"},
        {"a one-line block comment goes whole, code after it too", "/* c */ int x;\nint y;", "int y;"},
        {"code that opens a block keeps its line and opens no block", "int x; /* note\nint y;", "int x; /* note\nint y;"},
        {"a block runs to the line holding its end, which goes whole", "a\n/* one\ntwo\nend */ int z;\nb", "a\nb"},
        {"a block of one line with only the opener's star", "/*/\nkept", "kept"},
        {"a whole markup comment goes", "<p>\n  <!-- note -->\n</p>", "<p>\n</p>"},
        {"a markup comment over lines is not recognised", "<!-- a\nb -->\nc", "<!-- a\nb -->\nc"},
        {"shebangs and directives stay", "#!/bin/sh\n#include <a.h>\n  # pragma once\n#IFDEF X\n#region Tools",
         "#!/bin/sh\n#include <a.h>\n  # pragma once\n#IFDEF X\n#region Tools"},
        {"prose, a lone hash and an attribute go", "# Notes on this\n#\n#[derive(Debug)]\nstruct S;", "struct S;"},
        {"a directive word must be whole", "#includes\n#defined\n#if", "#if"},
        {"carriage returns stay and count as content", "a\r\n\r\nb", "a\r\n\r\nb"},
        {"only comments and blanks leave nothing", "// a\n\n/* b\n*/\n", ""},
        {"horizontal blanks beyond ASCII trim too", "\u00a0\u2003// spaced\nx", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leanText(c.input).text, c.lean);
    }
}

TEST(LeanTextTest, CountsCharactersAsAReaderSeesThem) {
    struct Count {
        const char* name;
        std::string input;
        std::size_t before;
        std::size_t after;
    };
    const Count cases[] = {
        {"the nine-character example", "a\n\n  \nb  ", 9, 3},
        {"a decomposed letter and a flag are one each", "e\u0301 \U0001F1E9\U0001F1EA\n\n", 5, 3},
        {"a carriage return before a line feed is one with it", "a\r\nb", 3, 3},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LeanText lean = leanText(c.input);
        EXPECT_EQ(lean.before, c.before);
        EXPECT_EQ(lean.after, c.after);
    }
}

TEST(LeanTextTest, TellsDirectivesFromOtherHashLines) {
    struct Line {
        const char* text;
        bool kept;
    };
    const Line lines[] = {
        {"#!/usr/bin/env python3", true}, {"#include <x>", true}, {"#   define X 1", true},
        {"#Pragma", true},                {"#endregion", true},   {"#\tdefine X", false},
        {"# a remark", false},            {"#", false},           {"#[cfg(test)]", false},
        {"#1", false},                    {"#éinclude", false},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(isKeptHashLine(line.text), line.kept);
    }
}

}  // namespace
}  // namespace leanTextTest
}  // namespace vantry
