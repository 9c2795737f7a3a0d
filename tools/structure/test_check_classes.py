#!/usr/bin/env python3
"""Tests of the split-class rule of check_structure.py: small trees of
headers and sources whose classes are in one source, in several, or
declared, and a class planted over two sources of a copy of the real src/,
one way or the other."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_structure  # noqa: E402
from source_copy import CopyOfSource, run_quietly  # noqa: E402

TILL_HEADER = """#pragma once
namespace shop {
class Till {
public:
    Till();
    int total() const;
    void close();
    struct Drawer { int count() const; };
};
}
"""


class Tree:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="classes-")
        self.root = os.path.join(self.folder, "src")
        self.declared = os.path.join(self.folder, "split-classes.txt")
        self.declare("")

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)

    def declare(self, text):
        with open(self.declared, "w", encoding="utf-8") as out:
            out.write(text)

    def run(self):
        # The rule reads tokens alone: no build is needed.
        return run_quietly(check_structure.main, ["--root", self.root, "--declared", self.declared, "--files-only"])

    def close(self):
        shutil.rmtree(self.folder)


class Classes(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.close)
        self.tree.write("shop/Till.h", TILL_HEADER)

    def test_a_class_in_one_source_passes_whatever_else_names_it(self):
        # Calls of its members at file scope (an initializer, a default
        # argument, a member initializer) are not definitions.
        self.tree.write("shop/Till.cpp", '#include "shop/Till.h"\nnamespace shop {\nTill::Till() {}\n'
                        "int Till::total() const { return 1; }\nvoid Till::close() {}\n"
                        "int Till::Drawer::count() const { return 0; }\n}\n")
        self.tree.write("shop/Shop.cpp", '#include "shop/Till.h"\nstatic const int opening = shop::Till().total();\n'
                        "struct Shop { Shop() : sum(shop::Till::Drawer().count()) {} int sum; };\n"
                        "int keep(int n = shop::Till().total());\n")
        self.assertEqual(self.tree.run(), (0, []))

    def test_a_class_over_two_sources_is_named_with_what_each_defines(self):
        self.tree.write("shop/Till.cpp", '#include "shop/Till.h"\nnamespace shop {\nTill::Till() {}\n'
                        "int Till::total() const { return 1; }\n}\n")
        self.tree.write("shop/TillClosing.cpp", '#include "shop/Till.h"\nvoid shop::Till::close() {}\n')
        self.assertEqual(self.tree.run(), (1, [
            "class shop::Till: members defined in 2 sources (one class over several, or classes of one name)",
            "    src/shop/Till.cpp: Till, total",
            "    src/shop/TillClosing.cpp: close"]))

    def test_nested_classes_are_named_with_their_outer_ones(self):
        # Two outers' Drawer are two classes; one Drawer over two sources is one split.
        self.tree.write("shop/Safe.h", "#pragma once\nclass Safe { struct Drawer { int count() const; }; };\n")
        self.tree.write("shop/Till.cpp", "int shop::Till::Drawer::count() const { return 0; }\n")
        self.tree.write("shop/Safe.cpp", "int Safe::Drawer::count() const { return 1; }\n")
        self.assertEqual(self.tree.run(), (0, []))
        self.tree.write("shop/TillDrawer.cpp", "namespace shop { int Till::Drawer::count() const { return 2; } }\n")
        code, lines = self.tree.run()
        self.assertEqual((code, lines[0]), (1, "class shop::Till::Drawer: members defined in 2 sources "
                                               "(one class over several, or classes of one name)"))

    def test_classes_are_told_apart_by_their_namespaces_but_one_whole_name_is_one_class(self):
        # Two programs may each define a shop::Till of their own: one name, two ideas.
        self.tree.write("stock/Till.h", "#pragma once\nnamespace stock { class Till { void count(); }; }\n")
        self.tree.write("shop/Till.cpp", "namespace shop { Till::Till() {} }\n")
        self.tree.write("stock/Till.cpp", "namespace stock { void Till::count() {} }\n")
        self.assertEqual(self.tree.run(), (0, []))
        self.tree.write("daemon/Till.h", "#pragma once\nnamespace shop { class Till { void serve(); }; }\n")
        self.tree.write("daemon/Till.cpp", "void shop::Till::serve() {}\n")
        self.assertEqual(self.tree.run(), (1, [
            "class shop::Till: members defined in 2 sources (one class over several, or classes of one name)",
            "    src/daemon/Till.cpp: serve",
            "    src/shop/Till.cpp: Till"]))

    def test_a_class_a_source_defines_for_itself_is_not_counted(self):
        # Even when a header has a class of that name.
        self.tree.write("shop/Tally.h", "#pragma once\nnamespace shop { struct Tally { void add(); }; }\n")
        for source in ("shop/Counting.cpp", "shop/Other.cpp"):
            self.tree.write(source, "namespace shop { namespace {\nstruct Tally { void add(); };\n"
                            "void Tally::add() {}\n}\n}\n")
        self.assertEqual(self.tree.run(), (0, []))


class Declared(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.addCleanup(self.tree.close)
        self.tree.write("shop/Till.h", TILL_HEADER)
        self.tree.write("shop/Till.cpp", "shop::Till::Till() {}\n")
        self.tree.write("shop/TillClosing.cpp", "void shop::Till::close() {}\n")

    def test_a_declared_class_passes_over_its_sources_and_fails_over_others(self):
        self.tree.declare("# kept\nclass shop::Till: shop/TillClosing.cpp shop/Till.cpp  # the closing is generated\n")
        code, lines = self.tree.run()
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines[1], "    declared (split-classes.txt:2): the closing is generated")
        self.tree.write("shop/TillTotals.cpp", "int shop::Till::total() const { return 0; }\n")
        code, lines = self.tree.run()
        self.assertEqual(code, 1, lines)
        self.assertEqual(lines[1], "    not the sources split-classes.txt:2 declares: it has shop/Till.cpp, "
                                   "shop/TillClosing.cpp")

    def test_a_line_whose_class_is_in_one_source_now_fails(self):
        self.tree.declare("class shop::Till: shop/Till.cpp shop/TillClosing.cpp  # until the closing moves\n")
        os.remove(os.path.join(self.tree.root, "shop/TillClosing.cpp"))
        self.assertEqual(self.tree.run(), (1, [
            "split-classes.txt:1: the members of class shop::Till are defined in one source now; remove the line"]))

    def test_a_line_without_its_reason_or_its_sources_stops_the_check(self):
        for line in ("class Till: shop/Till.cpp shop/TillClosing.cpp\n", "class Till: shop/Till.cpp  # one\n",
                     "Till: shop/Till.cpp shop/TillClosing.cpp  # no word class\n"):
            with self.subTest(line=line):
                self.tree.declare(line)
                self.assertEqual(self.tree.run()[0], 2)


class Planted(CopyOfSource):
    """A copy of the real src/: it passes with the real list, and a member
    of a real class defined in a second source fails it."""

    prefix = "classes-plants-"

    def run_check(self):
        code, lines = run_quietly(check_structure.main, ["--root", self.root, "--files-only"])
        return code, [line for line in lines if not line.startswith("    ")]

    def test_the_copy_passes_with_its_list_and_fails_on_a_planted_split(self):
        code, clean = self.run_check()
        self.assertEqual(code, 0, clean)
        real = os.path.join(self.root, "files", "FileFacts.cpp")
        self.assertTrue(os.path.isfile(real), "FileFacts.cpp is gone: plant beside another class")
        with open(real, encoding="utf-8") as source:
            text = source.read()
        defined = check_structure.file_scope_definitions(
            check_structure.cpp_tokens.code(check_structure.cpp_tokens.lex(text)), qualified=True)
        self.assertIn("vantry::FileFacts", defined,
                      "FileFacts.cpp defines no member of FileFacts: plant beside another class")
        planted = os.path.join(self.root, "files", "PlantedSplit.cpp")
        with open(planted, "w", encoding="utf-8") as out:
            out.write('#include "files/FileFacts.h"\nnamespace vantry {\n'
                      "void FileFacts::plantedMember() {}\n}\n")
        try:
            code, lines = self.run_check()
        finally:
            os.remove(planted)
        self.assertEqual(code, 1)
        # Beside the declared classes, named as before, the planted one alone.
        self.assertEqual([line for line in lines if line not in clean],
                         ["class vantry::FileFacts: members defined in 2 sources "
                          "(one class over several, or classes of one name)"])


if __name__ == "__main__":
    unittest.main()
