#!/usr/bin/env python3
"""Tests of cpp_tokens.py: what is code, what is a comment, a literal or a
directive, on which line; and the quick directive reader against the full one."""
import os
import random
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import cpp_tokens  # noqa: E402


def kinds(text):
    return [(t.kind, t.text, t.line) for t in cpp_tokens.lex(text)]


def code_texts(text):
    return [t.text for t in cpp_tokens.code(cpp_tokens.lex(text))]


class LexTest(unittest.TestCase):
    def test_code_is_what_stands_outside_comments_and_literals(self):
        cases = [
            # (what, text, the code's tokens)
            ("a comment marker in a string", 'log("a//b"); call(x);',
             ["log", "(", '"a//b"', ")", ";", "call", "(", "x", ")", ";"]),
            ("a block comment over lines", "a /* b\nc */ d", ["a", "d"]),
            ("a line comment continued", "a // b \\\nc\nd", ["a", "d"]),
            ("a block opener in a line comment", "a // /* b\nc", ["a", "c"]),
            ("a call over two lines", "standardizePath\n    (path)", ["standardizePath", "(", "path", ")"]),
            ("a reference", "f(&standardizePath)", ["f", "(", "&", "standardizePath", ")"]),
            ("an escaped quote", r'"a\"b" c', [r'"a\"b"', "c"]),
            ("a character literal of a quote", "'\\'' x '\"' y", ["'\\''", "x", "'\"'", "y"]),
            ("a digit separator is no quote", "1'000'000 + x'", ["1'000'000", "+", "x", "'"]),
            ("a raw string with its delimiter", 'R"d(a )" // b)d" c', ['R"d(a )" // b)d"', "c"]),
            ("a raw string over lines", 'u8R"(\n#include "x"\n)" y', ['u8R"(\n#include "x"\n)"', "y"]),
            ("prefixes and suffixes stay with their literal", 'L"w" u8"s"sv U\'c\' myR"x"',
             ['L"w"', 'u8"s"sv', "U'c'", "myR", '"x"']),
            ("names, numbers and joined punctuation", "a::b->c(...) 0x1F.5p+3 .5e-2",
             ["a", "::", "b", "->", "c", "(", "...", ")", "0x1F.5p+3", ".5e-2"]),
            ("an attribute", "[[nodiscard]] bool f();", ["[", "[", "nodiscard", "]", "]", "bool", "f", "(", ")", ";"]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(code_texts(text), expected)

    def test_directives_hold_their_line_and_nothing_else(self):
        text = ('#include "a.h" // why\n'
                "  #  define TWICE(x) \\\n    ((x) * 2)\n"
                "/* note */ #pragma once\n"
                "#define LONG /* a\n b */ 1\n"
                "int a = b # c;\n"
                "#endif")
        directives = [(t.text, t.line) for t in cpp_tokens.lex(text) if t.kind == cpp_tokens.DIRECTIVE]
        self.assertEqual(directives, [('#include "a.h"', 1), ("#define TWICE ( x ) ( ( x ) * 2 )", 2),
                                      ("#pragma once", 4), ("#define LONG 1", 5), ("#endif", 8)])
        self.assertEqual(code_texts(text), ["int", "a", "=", "b", "#", "c", ";"])
        self.assertEqual(cpp_tokens.lex(text)[-2].line, 7)
        twice = cpp_tokens.lex(text)[1]
        self.assertEqual([t.line for t in twice.tokens][-1], 3)

    def test_lines_count_every_line_break_a_token_holds(self):
        text = 'a\n/* x\ny */ b "s" \\\n c R"(1\n2)" d\n// e \\\nf\ng'
        self.assertEqual([(t.text, t.line) for t in cpp_tokens.code(cpp_tokens.lex(text))],
                         [("a", 1), ("b", 3), ('"s"', 3), ("c", 4), ('R"(1\n2)"', 4), ("d", 5), ("g", 8)])

    def test_a_quoted_include_is_named(self):
        cases = [('#include "a/b.h"', "a/b.h"), ("# include <vector>", None), ("#import \"a.h\"", None),
                 ('#include "a.h" /* x */', "a.h"), ("#define X 1", None)]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(cpp_tokens.included(cpp_tokens.lex(text)[0]), expected)

    def test_without_comments_keeps_the_rest_where_it_stood(self):
        text = 'a // b\nc /* d\ne */ f "// g" R"(/* h */)"\n'
        out = cpp_tokens.without_comments(text)
        self.assertEqual(out, 'a  \nc  \n f "// g" R"(/* h */)"\n')
        self.assertEqual(out.count("\n"), text.count("\n"))


# Fragments a source may hold, the tricky ones with line breaks inside.
FRAGMENTS = [
    '#include "a.h"\n', "  # define X(a) \\\n  a\n", "#pragma once // c\n", "int x = 1'000;\n",
    "/* #include \"no.h\"\n */\n", "// #include \"no.h\" \\\n still a comment\n", 'auto s = R"(\n#define NO\n)";\n',
    'const char* t = "#define NO";\n', "a # b;\n", "/* c */ #define YES\n", "#define LONG /* a\n b */ 2\n",
    "f(x)\n", "\n", "   \n", "  #endif\n", 'u8R"x(")x" #no\n', "x = '#';\n", "#if 0 // \\\n\n",
]


class DirectivesTest(unittest.TestCase):
    def test_the_quick_reader_agrees_with_the_full_one(self):
        generator = random.Random(20)
        for case in range(400):
            text = "".join(generator.choice(FRAGMENTS) for _ in range(generator.randint(1, 12)))
            with self.subTest(case=case, text=text):
                full = [(t.text, t.line) for t in cpp_tokens.lex(text) if t.kind == cpp_tokens.DIRECTIVE]
                self.assertEqual([(t.text, t.line) for t in cpp_tokens.directives(text)], full)
                self.assertEqual([(t.text, t.line) for t in cpp_tokens._scan_directives(text)], full)

    def test_directives_in_comments_and_literals_are_none(self):
        text = "".join(FRAGMENTS[4:8])
        self.assertEqual(cpp_tokens.directives(text), [])


if __name__ == "__main__":
    unittest.main()
