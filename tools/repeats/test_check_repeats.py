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
# Four overrides and their labels: six lines that count.
OVERRIDES = ("public:\n    QSize sizeHint() const override;\n    int heightForWidth(int width) const override;\n"
             "protected:\n    void paintEvent(QPaintEvent* event) override;\n"
             "    void resizeEvent(QResizeEvent* event) override;\n")
# What a header needs, said twice: six lines that count (the includes do not).
PREAMBLE = ('#pragma once\n#include <QWidget>\n#ifndef Q_MOC_RUN\n#include "a/Record.h"\n#endif\n'
            "class QMenu;\nnamespace vantry {\nclass AppsState;\n")


# Six other lines, a second block two files may come to share.
OTHER = "\n".join(f"total += weigh({n}, kind);" for n in range(6)) + "\n"


def block(text):
    """The name of the block `text` makes, as the lists write it."""
    return check_repeats.block_hash([line for _, line in check_repeats.counted_lines(text)])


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
            ("white space is folded", {"a/A.cpp": SIX, "b/B.cpp": SIX.replace(" = ", "   =  ")}, 1,
             ["a/A.cpp:1-6"]),
            ("one letter apart is no repeat", {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("value3", "valve3")},
             0, []),
            ("a comment marker inside a string is text",
             {"a/A.cpp": SIX.replace("read(2)", 'read("//2")'), "b/B.cpp": SIX.replace("read(2)", 'read("//3")')},
             0, []),
            ("a run overlapping itself is no repeat", {"a/A.cpp": "x++;\n" * 9}, 0, []),
            ("lone punctuation does not count",
             {"a/A.cpp": FIVE + "}\n};\n", "b/B.cpp": FIVE + "}\n};\n"}, 0, []),
            ("nor does it break a block",
             {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("\n", "\n}\n);\n", 2)}, 1, ["b/B.cpp:1-10"]),
            # The kinds of line that used to be passed over and hid real repeats.
            ("access labels count: declarations under the same labels repeat",
             {"a/A.h": OVERRIDES, "b/B.h": "class B : public QWidget {\n" + OVERRIDES}, 1,
              ["a/A.h:1-6", "b/B.h:2-7"]),
            ("and a label set apart breaks a block",
             {"a/A.cpp": SIX, "b/B.cpp": SIX.replace("\n", "\npublic:\n", 3)}, 0, []),
            ("namespace lines count",
             {"a/A.cpp": "namespace vantry {\nnamespace {\n" + FIVE[:FIVE.rindex("int")],
              "b/B.cpp": "namespace vantry {\nnamespace {\n" + FIVE[:FIVE.rindex("int")]}, 1,
             ["a/A.cpp:1-6", "b/B.cpp:1-6"]),
            ("a header's forward declarations and guards are an include block",
             {"a/A.h": PREAMBLE, "b/B.h": PREAMBLE.replace("\n", '\n#include "b/Other.h"\n', 1)}, 1,
             ["a/A.h:1-8", "b/B.h:1-9", "the same include block"]),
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

    def test_listed_blocks_pass_and_a_stale_line_fails(self):
        tree = {"a/A.cpp": SIX, "b/B.cpp": SIX}
        self.assertEqual(run(tree, kept=f"a/A.cpp ~ b/B.cpp @ {block(SIX)}  # they differ\n")[0], 0)
        self.assertEqual(run(tree, waiting=f"b/B.cpp ~ a/A.cpp @ {block(SIX)}\n")[0], 0)
        code, lines = run({"a/A.cpp": SIX, "b/B.cpp": FIVE}, waiting=f"a/A.cpp ~ b/B.cpp @ {block(SIX)}\n")
        self.assertEqual(code, 1)
        self.assertIn(f"a/A.cpp ~ b/B.cpp @ {block(SIX)} is listed, but no longer repeats", lines[0])
        code, lines = run({"a/A.cpp": SIX, "b/B.cpp": SIX, "c/C.cpp": SIX}, waiting=f"a/A.cpp ~ b/B.cpp @ {block(SIX)}\n")
        self.assertEqual(code, 1)
        self.assertTrue(all("c/C.cpp" in line for line in lines), lines)
        self.assertEqual(len(lines), 2, lines)

    def test_a_listed_block_passes_that_block_alone(self):
        kept = f"a/A.cpp ~ b/B.cpp @ {block(SIX)}  # they differ\n"
        both = {"a/A.cpp": SIX + "void f();\n" + OTHER, "b/B.cpp": SIX + "void g();\n" + OTHER}
        code, lines = run(both, kept=kept)
        self.assertEqual(code, 1, lines)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith(f"a/A.cpp:8-13 ~ b/B.cpp:8-13: the same lines to the letter "
                                            f"(block {block(OTHER)})"), lines[0])
        second = f"a/A.cpp ~ b/B.cpp @ {block(OTHER)}  # these differ too\n"
        self.assertEqual(run(both, kept=kept + second), (0, []))
        # The block grown by a line is another block.
        grown = {"a/A.cpp": SIX + "int more = 1;\n", "b/B.cpp": SIX + "int more = 1;\n"}
        code, lines = run(grown, kept=kept)
        self.assertEqual(code, 1, lines)
        self.assertEqual(len(lines), 2, lines)
        self.assertIn("no longer repeats", lines[0])
        self.assertIn(f"(block {block(SIX + 'int more = 1;')})", lines[1])

    def test_a_kept_line_owes_its_reason_and_its_block(self):
        tree = {"a/A.cpp": SIX, "b/B.cpp": SIX}
        for what, kept, code in [
            ("with a reason", f"a/A.cpp ~ b/B.cpp @ {block(SIX)}  # they differ\n", 0),
            ("without one", f"a/A.cpp ~ b/B.cpp @ {block(SIX)}\n", 1),
            ("with an empty one", f"a/A.cpp ~ b/B.cpp @ {block(SIX)}  #  \n", 1),
            ("without its block", "a/A.cpp ~ b/B.cpp  # they differ\n", 1),
            ("with a block that is no hash", "a/A.cpp ~ b/B.cpp @ the overrides  # they differ\n", 1),
            ("not a pair", f"a/A.cpp @ {block(SIX)}  # alone\n", 1),
        ]:
            with self.subTest(what):
                found_code, lines = run(tree, kept=kept)
                self.assertEqual(found_code, code, lines)
                if code:
                    self.assertIn("kept.txt:1", lines[0])

    def test_an_include_block_passes_only_when_listed(self):
        headers = {"a/A.h": PREAMBLE, "b/B.h": PREAMBLE}
        listed = f"include block: a/A.h ~ b/B.h @ {block(PREAMBLE)}  # both pages need the same classes\n"
        code, lines = run(headers)
        self.assertEqual(code, 1, lines)
        self.assertIn(f"(block {block(PREAMBLE)})", lines[0])
        self.assertEqual(run(headers, kept=listed)[0], 0)
        self.assertEqual(run(headers, kept=f"a/A.h ~ b/B.h @ {block(PREAMBLE)}  # kept whole\n")[0], 0)
        # Listed as an include block, the pair's code still may not repeat.
        code, lines = run({"a/A.h": PREAMBLE + "void f();\n" + SIX, "b/B.h": PREAMBLE + "void g();\n" + SIX},
                          kept=listed)
        self.assertEqual(code, 1, lines)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("the same lines to the letter", lines[0])
        self.assertIn("a/A.h:10-15", lines[0])
        # A run from the includes on into code is no include block.
        code, lines = run({"a/A.h": PREAMBLE + "int shared = 1;\n", "b/B.h": PREAMBLE + "int shared = 1;\n"},
                          kept=listed)
        self.assertEqual(code, 1, lines)
        # Code listed as an include block is no include block: the line is stale and the code fails.
        code, lines = run({"a/A.h": SIX, "b/B.h": SIX}, kept=f"include block: a/A.h ~ b/B.h @ {block(SIX)}  # no\n")
        self.assertEqual(code, 1, lines)
        self.assertEqual(len(lines), 2, lines)
        self.assertIn(f"include block a/A.h ~ b/B.h @ {block(SIX)} is listed, but no longer repeats", lines[0])
        self.assertIn("the same lines to the letter", lines[1])


if __name__ == "__main__":
    unittest.main()
