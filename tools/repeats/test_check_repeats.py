#!/usr/bin/env python3
"""Tests of check_repeats.py: small trees that must pass and must fail."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_repeats  # noqa: E402

SIX = "\n".join(f"int value{n} = read({n});" for n in range(6)) + "\n"
FIVE = "\n".join(f"int value{n} = read({n});" for n in range(5)) + "\n"


def run(tree, kept="", waiting=""):
    """(exit code, printed lines) of the check over a tree of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        lists = {}
        for name, text in (("kept", kept), ("waiting", waiting)):
            lists[name] = os.path.join(root, name + ".txt")
            with open(lists[name], "w", encoding="utf-8") as out:
                out.write(text)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
            code = check_repeats.main(["--root", os.path.join(root, "src"),
                                       "--kept", lists["kept"], "--waiting", lists["waiting"]])
        return code, printed.getvalue().splitlines()


class RepeatsTest(unittest.TestCase):
    def test_trees_pass_or_fail_as_their_repeats_say(self):
        cases = [
            # (what, tree, expected exit code, expected names in the first line)
            ("six lines in two files", {"a/A.cpp": SIX, "b/B.cpp": "void f();\n" + SIX}, 1,
             ["a/A.cpp:1-6", "b/B.cpp:2-7"]),
            ("five lines are too few", {"a/A.cpp": FIVE, "b/B.cpp": FIVE}, 0, []),
            ("twice within one file", {"a/A.cpp": SIX + "void g();\n" + SIX}, 1,
             ["a/A.cpp:1-6", "a/A.cpp:8-13"]),
            ("blank lines do not break a block",
             {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("\n", "\n\n", 2)}, 1, ["b/B.cpp:1-8"]),
            ("comments do not break a block",
             {"a/A.cpp": SIX, "b/B.cpp": "// why\n" + SIX.replace("\n", "  // note\n", 3) + "/* a\n b */\n"},
             1, ["b/B.cpp:2-7"]),
            ("includes do not count",
             {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("\n", '\n#include "x.h"\n', 1)}, 1,
             ["b/B.cpp:1-7"]),
            ("preprocessor lines and forward declarations do not count",
             {"a/A.h": "#pragma once\n#ifndef Q_MOC_RUN\n#endif\nclass QMenu;\nstruct Row;\nclass A;\nnamespace x {\n",
              "b/B.h": "#pragma once\n#ifndef Q_MOC_RUN\n#endif\nclass QMenu;\nstruct Row;\nclass A;\nnamespace x {\n"}, 0, []),
            ("white space is folded", {"a/A.cpp": SIX, "b/B.cpp": SIX.replace(" = ", "   =  ")}, 1,
             ["a/A.cpp:1-6"]),
            ("one letter apart is no repeat", {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("value3", "valve3")},
             0, []),
            ("a comment marker inside a string is text",
             {"a/A.cpp": SIX.replace("read(2)", 'read("//2")'), "b/B.cpp": SIX.replace("read(2)", 'read("//3")')},
             0, []),
            ("a run overlapping itself is no repeat", {"a/A.cpp": "x++;\n" * 9}, 0, []),
            ("lines that only open or close do not count",
             {"a/A.cpp": "namespace vantry {\nnamespace {\n" + FIVE + "}\n};\n",
              "b/B.cpp": "namespace vantry {\nnamespace {\n" + FIVE + "}\n};\n"}, 0, []),
            ("nor do they break a block",
             {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("\n", "\n}\npublic:\n", 2)}, 1, ["b/B.cpp:1-10"]),
            ("the longest shared run is named once",
             {"a/A.cpp": SIX + "int more = 1;\n", "b/B.cpp": SIX + "int more = 1;\n"}, 1,
             ["a/A.cpp:1-7", "b/B.cpp:1-7"]),
            ("headers count too", {"a/A.h": SIX, "b/B.h": SIX}, 1, ["a/A.h:1-6", "b/B.h:1-6"]),
            ("other files do not", {"a/A.txt": SIX, "b/B.py": SIX}, 0, []),
        ]
        for what, tree, code, names in cases:
            with self.subTest(what):
                found_code, lines = run(tree)
                self.assertEqual(found_code, code, lines)
                if names:
                    self.assertEqual(len(lines), 1, lines)
                    for name in names:
                        self.assertIn(name, lines[0])

    def test_listed_pairs_pass_and_a_stale_line_fails(self):
        tree = {"a/A.cpp": SIX, "b/B.cpp": SIX}
        self.assertEqual(run(tree, kept="a/A.cpp ~ b/B.cpp  # they differ\n")[0], 0)
        self.assertEqual(run(tree, waiting="b/B.cpp ~ a/A.cpp\n")[0], 0)
        code, lines = run({"a/A.cpp": SIX, "b/B.cpp": FIVE}, waiting="a/A.cpp ~ b/B.cpp\n")
        self.assertEqual(code, 1)
        self.assertIn("no longer repeats", lines[0])
        code, lines = run({"a/A.cpp": SIX, "b/B.cpp": SIX, "c/C.cpp": SIX}, waiting="a/A.cpp ~ b/B.cpp\n")
        self.assertEqual(code, 1)
        self.assertTrue(all("c/C.cpp" in line for line in lines), lines)
        self.assertEqual(len(lines), 2, lines)


if __name__ == "__main__":
    unittest.main()
