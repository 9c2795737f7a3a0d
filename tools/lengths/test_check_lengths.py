#!/usr/bin/env python3
"""The length check's own cases, on small trees made for each."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_lengths  # noqa: E402


def write(root, relative, lines, first="x"):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as made:
        made.write("\n".join([first] + ["x"] * (lines - 1)) + "\n")


class LengthsTest(unittest.TestCase):
    def test_the_limit_and_what_counts_as_code(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "src/a/AtTheLimit.cpp", 600)
            write(root, "src/a/Over.h", 601)
            write(root, "tests/x/OverTest.cpp", 700)
            write(root, "tools/t/over.py", 601)
            write(root, "cmake/Over.cmake", 601)
            write(root, "scripts/over", 601, first="#!/usr/bin/env bash")
            write(root, "scripts/notes", 601)  # no shebang: not a script
            write(root, "tests/data/recorded.cpp", 900)
            write(root, "tools/layout/order.txt", 900)
            write(root, "src/a/table.txt", 900)
            write(root, "CMakeLists.txt", 601)
            found = dict(check_lengths.long_files(root))
            self.assertEqual(sorted(found), sorted([
                "CMakeLists.txt", "cmake/Over.cmake", "scripts/over", "src/a/Over.h",
                "tests/x/OverTest.cpp", "tools/t/over.py"]))
            self.assertEqual(found["src/a/Over.h"], 601)
            self.assertEqual(check_lengths.main(["--root", root]), 1)

    def test_a_last_line_without_its_end_counts(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "src", "A.cpp")
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as made:
                made.write("x\n" * 600 + "x")
            self.assertEqual(check_lengths.long_files(root), [("src/A.cpp", 601)])

    def test_a_tree_within_the_limit_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "src/a/A.cpp", 600)
            self.assertEqual(check_lengths.main(["--root", root]), 0)


if __name__ == "__main__":
    unittest.main()
