#!/usr/bin/env python3
"""Tests of check_layers.py: small trees with includes that must pass and must
fail, and bad includes and standardisations planted in a copy of the real src/
under the real order."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

ORDER = """\
# lowest first
base
platform
model
ui
ui/services
ui/views
files
disk clean      # peers
files/services
disk/services
disk/views
app/views
"""

# Every file of the small tree, empty unless a case gives it includes.
FILES = [
    "base/Hash.h", "platform/Log.h", "model/Record.h", "ui/Color.h", "ui/services/Timers.h",
    "ui/views/Button.h", "files/Reader.h", "files/Reader.cpp", "disk/Walk.h", "disk/Rule.h",
    "clean/Sweep.h", "files/services/Watch.h", "disk/services/DiskState.h", "disk/views/Page.h",
    "app/views/Main.cpp",
]

# (file, included path as written, what the refusal says; None when it passes)
CASES = [
    ("disk/Walk.h", "files/Reader.h", None),                     # down a layer
    ("disk/Walk.h", "disk/Rule.h", None),                        # own folder
    ("disk/Walk.h", "Rule.h", None),                             # beside it, unqualified
    ("disk/Walk.h", "clean/Sweep.h", None),                      # a peer, one way only
    ("disk/services/DiskState.h", "disk/Rule.h", None),          # services over engines
    ("disk/services/DiskState.h", "files/services/Watch.h", None),
    ("disk/views/Page.h", "disk/services/DiskState.h", None),    # views over services
    ("disk/views/Page.h", "ui/views/Button.h", None),            # a feature view over the kit
    ("files/Reader.cpp", "QWidget", None),                       # not a file of the tree
    ("files/Reader.cpp", "gtest/gtest.h", None),
    ("app/views/Main.cpp", "disk/views/Page.h", None),
    ("files/Reader.h", "disk/Walk.h", "points up a layer"),
    ("files/Reader.cpp", "../disk/Walk.h", "points up a layer"),
    ("ui/views/Button.h", "files/Reader.h", "points up a layer"),  # the kit reaching a feature
    ("platform/Log.h", "model/Record.h", "points up a layer"),
    ("disk/views/Page.h", "app/views/Main.cpp", "points up a layer"),
    ("disk/Rule.h", "ui/views/Button.h", "engines include no services or views"),
    # In angle brackets: found below src/ alone, as the build's include folder gives it.
    ("disk/Walk.h", "<files/Reader.h>", None),
    ("disk/Walk.h", "<Rule.h>", None),                           # not beside: no file of the tree
    ("files/Reader.cpp", "<../disk/Walk.h>", None),              # above src/
    ("files/Reader.cpp", "<string>", None),
    ("files/Reader.h", "<disk/Walk.h>", "points up a layer"),
    ("platform/Log.h", "<model/Record.h>", "points up a layer"),
    ("disk/services/DiskState.h", "<ui/views/Button.h>", "services include no views"),
    ("disk/Rule.h", "ui/services/Timers.h", "engines include no services or views"),
    ("disk/services/DiskState.h", "ui/views/Button.h", "services include no views"),
]


class Tree:
    """A throwaway src/ with an order file beside it."""

    def __init__(self, order=ORDER, files=FILES):
        self.folder = tempfile.mkdtemp(prefix="layers-")
        self.root = os.path.join(self.folder, "src")
        self.order = os.path.join(self.folder, "folder-order.txt")
        with open(self.order, "w", encoding="utf-8") as out:
            out.write(order)
        for name in files:
            self.write(name, [])

    def write(self, name, includes):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write("#pragma once\n\n")
            for included in includes:
                out.write(f"#include {included}\n" if included.startswith("<") else f'#include "{included}"\n')

    def check(self):
        return check_layers.check(self.root, check_layers.read_order(self.order), "folder-order.txt")

    def run(self):
        """Runs the command line; returns (exit code, standard output)."""
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
            code = check_layers.main(["--root", self.root, "--order", self.order])
        return code, printed.getvalue()

    def remove(self):
        shutil.rmtree(self.folder)


class IncludeTable(unittest.TestCase):
    def test_each_include_passes_or_is_refused_with_its_file_line_and_rule(self):
        for source, included, refusal in CASES:
            with self.subTest(source=source, included=included):
                tree = Tree()
                self.addCleanup(tree.remove)
                tree.write(source, ["base/Hash.h", included])  # the case's include is on line 4
                refusals = tree.check()
                if refusal is None:
                    self.assertEqual(refusals, [])
                else:
                    self.assertEqual(len(refusals), 1, refusals)
                    self.assertTrue(refusals[0].startswith(f"src/{source}:4: includes {included}:"), refusals[0])
                    self.assertIn(refusal, refusals[0])


class Cycles(unittest.TestCase):
    def test_two_peers_including_each_other_close_a_cycle_named_at_both_includes(self):
        tree = Tree()
        self.addCleanup(tree.remove)
        tree.write("disk/Walk.h", ["clean/Sweep.h"])
        tree.write("clean/Sweep.h", ["files/Reader.h", "disk/Rule.h"])
        refusals = tree.check()
        self.assertEqual(len(refusals), 2, refusals)
        self.assertTrue(refusals[0].startswith("src/clean/Sweep.h:4: includes disk/Rule.h:"), refusals[0])
        self.assertTrue(refusals[1].startswith("src/disk/Walk.h:3: includes clean/Sweep.h:"), refusals[1])
        for refusal in refusals:
            self.assertIn("closes a cycle between folders (clean/, disk/)", refusal)

    def test_a_longer_ring_of_peers_is_a_cycle_and_a_chain_is_not(self):
        order = "base\na b c\n"
        files = ["a/A.h", "b/B.h", "c/C.h"]
        chain = Tree(order, files)
        self.addCleanup(chain.remove)
        chain.write("a/A.h", ["b/B.h"])
        chain.write("b/B.h", ["c/C.h"])
        self.assertEqual(chain.check(), [])
        chain.write("c/C.h", ["a/A.h"])
        refusals = chain.check()
        self.assertEqual(len(refusals), 3, refusals)
        self.assertTrue(all("(a/, b/, c/)" in refusal for refusal in refusals), refusals)


RANKED_ORDER = """\
base
model
ui
ui/services
ui/views
model/services
features:
files
disk clean      # peers of one rank
app
"""

RANKED_FILES = [
    "base/Hash.h", "model/Record.h", "ui/services/Timers.h", "ui/views/Button.h", "model/services/Slots.h",
    "files/Reader.h", "files/services/Watch.h", "files/views/List.h", "disk/Walk.h", "disk/services/DiskState.h",
    "disk/views/Page.h", "clean/Sweep.h", "clean/services/CleanState.h", "app/services/Delegate.h",
    "app/views/Main.cpp",
]

HIGHER = "may not include feature disk/ (rank 1); a feature includes only features of lower rank"

# (file, included path as written, what the refusal says; None when it passes)
RANKED_CASES = [
    ("disk/Walk.h", "files/Reader.h", None),                          # engine over a lower engine
    ("disk/services/DiskState.h", "files/Reader.h", None),            # services over a lower engine
    ("disk/views/Page.h", "files/services/Watch.h", None),            # views over lower services
    ("disk/views/Page.h", "files/views/List.h", None),                # views over lower views
    ("disk/views/Page.h", "disk/services/DiskState.h", None),         # its own feature's tiers
    ("disk/Walk.h", "clean/Sweep.h", None),                           # a peer, one way only
    ("app/views/Main.cpp", "disk/views/Page.h", None),
    ("files/views/List.h", "model/services/Slots.h", None),           # a feature over the shared slots
    ("files/Reader.h", "ui/Color.h", None),                           # not a file of the tree
    ("files/Reader.h", "disk/Walk.h", f"feature files/ (rank 0) {HIGHER}"),
    ("files/services/Watch.h", "disk/Walk.h", f"feature files/ (rank 0) {HIGHER}"),
    ("files/views/List.h", "disk/services/DiskState.h", f"feature files/ (rank 0) {HIGHER}"),
    ("files/views/List.h", "disk/views/Page.h", f"feature files/ (rank 0) {HIGHER}"),
    ("clean/services/CleanState.h", "app/services/Delegate.h", "feature clean/ (rank 1) may not include feature app/"),
    ("disk/Walk.h", "files/services/Watch.h", "engines include no services or views"),
    ("disk/services/DiskState.h", "files/views/List.h", "services include no views"),
    ("model/services/Slots.h", "files/services/Watch.h", "points up a layer"),  # the slots reaching a feature
    ("ui/views/Button.h", "files/Reader.h", "points up a layer"),
    ("files/Reader.h", "<disk/Walk.h>", f"feature files/ (rank 0) {HIGHER}"),
    ("files/views/List.h", "<disk/services/DiskState.h>", f"feature files/ (rank 0) {HIGHER}"),
    ("disk/views/Page.h", "<files/views/List.h>", None),
]


class FeatureRanks(unittest.TestCase):
    def tree(self, order=RANKED_ORDER, files=RANKED_FILES):
        tree = Tree(order, files)
        self.addCleanup(tree.remove)
        return tree

    def test_each_include_between_features_passes_or_is_refused_with_its_rule(self):
        for source, included, refusal in RANKED_CASES:
            with self.subTest(source=source, included=included):
                tree = self.tree()
                tree.write(source, ["base/Hash.h", included])
                refusals = tree.check()
                if refusal is None:
                    self.assertEqual(refusals, [])
                else:
                    self.assertEqual(len(refusals), 1, refusals)
                    self.assertTrue(refusals[0].startswith(f"src/{source}:4: includes {included}:"), refusals[0])
                    self.assertIn(refusal, refusals[0])

    def test_two_features_including_each_other_are_named_whatever_their_ranks(self):
        cases = [
            # (what, the includes planted, the refusals of rank it also gives)
            ("peers, through their services", {"disk/services/DiskState.h": ["clean/Sweep.h"],
                                               "clean/services/CleanState.h": ["disk/Walk.h"]}, 0),
            ("a lower feature reaching up to one that includes it",
             {"files/Reader.h": ["disk/Walk.h"], "disk/views/Page.h": ["files/Reader.h"]}, 1),
        ]
        for what, planted, out_of_rank in cases:
            with self.subTest(what):
                tree = self.tree()
                for name, includes in planted.items():
                    tree.write(name, includes)
                refusals = tree.check()
                cycles = [r for r in refusals if "closes a cycle between features" in r]
                self.assertEqual(len(cycles), 2, refusals)
                pair = sorted({name.split("/")[0] for name in planted})
                for cycle in cycles:
                    self.assertIn(f"features {pair[0]}/ and {pair[1]}/ include each other", cycle)
                self.assertEqual(len(refusals), 2 + out_of_rank, refusals)

    def test_a_ring_of_features_is_named_along_it_and_a_chain_is_not(self):
        # Peers of one rank, each include from a tier the rules allow.
        tree = self.tree("base\nfeatures:\na b c\n", ["a/services/AState.h", "b/services/BState.h", "c/C.h",
                                                       "c/views/CView.h"])
        tree.write("a/services/AState.h", ["b/services/BState.h"])
        tree.write("b/services/BState.h", ["c/C.h"])
        self.assertEqual(tree.check(), [])
        tree.write("c/views/CView.h", ["a/services/AState.h"])
        refusals = tree.check()
        self.assertEqual(len(refusals), 3, refusals)
        for refusal in refusals:
            self.assertIn("features a/ -> b/ -> c/ -> a/ include each other around a ring", refusal)

    def test_a_folder_under_a_feature_other_than_its_tiers_is_not_in_the_order(self):
        tree = self.tree()
        tree.write("disk/extra/Probe.h", ["disk/Walk.h"])
        refusals = tree.check()
        self.assertEqual(len(refusals), 1, refusals)
        self.assertIn("folder disk/extra/ is not in folder-order.txt", refusals[0])

    def test_an_order_that_ranks_a_feature_twice_or_as_a_folder_is_an_error(self):
        for what, order in [
            ("a feature twice", RANKED_ORDER + "files\n"),
            ("a feature's tier as a feature", RANKED_ORDER + "disk/services\n"),
            ("a feature's tier among the folders", "disk/services\n" + RANKED_ORDER),
            ("the mark twice", RANKED_ORDER + "features:\nnotch\n"),
        ]:
            with self.subTest(what):
                tree = self.tree(order)
                with self.assertRaises(check_layers.OrderError):
                    tree.check()

    def test_the_command_lists_each_pair_once_with_its_includes_below(self):
        tree = self.tree()
        tree.write("files/Reader.h", ["disk/Walk.h"])
        tree.write("files/views/List.h", ["disk/services/DiskState.h", "clean/Sweep.h"])
        code, printed = tree.run()
        self.assertEqual(code, 1)
        self.assertEqual(printed.splitlines(), [
            f"files/ -> disk/: feature files/ (rank 0) {HIGHER}, in any tier (2 include(s))",
            "    src/files/Reader.h:3 -> disk/Walk.h",
            "    src/files/views/List.h:3 -> disk/services/DiskState.h",
            "files/ -> clean/: feature files/ (rank 0) may not include feature clean/ (rank 1); a feature "
            "includes only features of lower rank, in any tier (1 include(s))",
            "    src/files/views/List.h:4 -> clean/Sweep.h",
        ])


class Order(unittest.TestCase):
    def test_a_folder_missing_from_the_order_is_refused_once(self):
        tree = Tree()
        self.addCleanup(tree.remove)
        tree.write("network/Sockets.h", ["base/Hash.h"])
        tree.write("network/Traffic.h", ["network/Sockets.h", "model/Record.h"])
        refusals = tree.check()
        self.assertEqual(len(refusals), 1, refusals)
        self.assertIn("folder network/ is not in folder-order.txt", refusals[0])

    def test_a_folder_listed_twice_is_an_error_of_the_order(self):
        tree = Tree(ORDER + "disk\n")
        self.addCleanup(tree.remove)
        with self.assertRaises(check_layers.OrderError):
            tree.check()
        code, _ = tree.run()
        self.assertEqual(code, 2)

    def test_the_command_fails_with_the_refusals_and_passes_without(self):
        tree = Tree()
        self.addCleanup(tree.remove)
        self.assertEqual(tree.run(), (0, ""))
        tree.write("model/Record.h", ["ui/Color.h"])
        code, printed = tree.run()
        self.assertEqual(code, 1)
        self.assertEqual(printed.splitlines(), [
            "model/ -> ui/: model/ (layer 2) may not include ui/ (layer 3); an include never points up a layer "
            "(1 include(s))",
            "    src/model/Record.h:3 -> ui/Color.h"])


class PlantedInTheRealTree(unittest.TestCase):
    """The real order refuses what decision 20 forbids, in a copy of the real src/."""

    REAL_SOURCE = os.path.join(HERE, "..", "..", "src")
    REAL_ORDER = os.path.join(HERE, "folder-order.txt")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="layers-real-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.root = os.path.join(self.folder, "src")
        shutil.copytree(self.REAL_SOURCE, self.root,
                        ignore=shutil.ignore_patterns("*.svg", "*.png", "*.qrc", "*.json", "*.txt"))
        self.layers = check_layers.read_order(self.REAL_ORDER)

    def plant(self, folder, included):
        """Adds a file to `folder` whose third line includes `included`."""
        path = os.path.join(self.root, folder, "Planted.cpp")
        with open(path, "w", encoding="utf-8") as out:
            out.write(f'// planted\n\n#include "{included}"\n')
        return f"src/{folder}/Planted.cpp:3: includes {included}:"

    def test_the_copy_breaks_no_rule(self):
        self.assertEqual(check_layers.check(self.root, self.layers), [])

    def test_each_planted_include_is_refused(self):
        planted = [
            ("ui/views", "app/services/VantryModel.h"),      # the kit reaching the app shell
            ("ui", "disk/DiskRule.h"),                        # the kit reaching a feature's engine
            ("ui/views", "processes/services/ProcessServicing.h"),
            ("model", "apps/InstalledAppsScan.h"),            # a shared record reaching a feature
            ("platform", "model/InstalledApp.h"),
            ("files", "disk/DiskRule.h"),                     # a lower feature reaching a higher one
            ("files/services", "disk/DiskRule.h"),            # ... from its services, into an engine
            ("files/views", "disk/services/DiskState.h"),     # ... from its views, into services
            ("monitoring/views", "app/views/AppWindows.h"),   # a feature's view reaching the app's
            ("disk/services", "app/services/VantryModel.h"),  # a service reaching the central model
            ("monitoring/views", "app/services/VantryModel.h"),
            ("monitoring", "monitoring/services/MemoryService.h"),  # an engine reaching its service
        ]
        for folder, included in planted:
            with self.subTest(folder=folder, included=included):
                self.assertTrue(os.path.isfile(os.path.join(self.root, included)),
                                f"{included} is gone: plant another header of its folder")
                expected = self.plant(folder, included)
                refusals = check_layers.check(self.root, self.layers)
                os.remove(os.path.join(self.root, folder, "Planted.cpp"))
                self.assertTrue(any(refusal.startswith(expected) for refusal in refusals), refusals)

    def rewrite(self, relative, change):
        """Rewrites a file of the copy with change(original) -> (planted text,
        the planted code); returns the original and the line of the code's
        first standardizePath."""
        path = os.path.join(self.root, relative)
        with open(path, encoding="utf-8") as source:
            original = source.read()
        planted, code = change(original)
        with open(path, "w", encoding="utf-8") as out:
            out.write(planted)
        at = planted.index(code) + code.find("standardizePath")
        return original, planted[:at].count("\n") + 1

    def restore(self, relative, original):
        with open(os.path.join(self.root, relative), "w", encoding="utf-8") as out:
            out.write(original)

    def test_a_planted_standardisation_is_refused_outside_the_doors(self):
        door = "isSystemOrAccountStructure"
        door_head = f"bool {door}(std::string_view path, std::string_view root, const Places& places) {{\n"

        def appended(code):
            return lambda original: (original + "\n" + code + "\n", code)

        def in_door(code):
            def change(original):
                head, found, tail = original.partition(door_head)
                self.assertTrue(found, f"the door {door} is gone: name another")
                return head + found + code + "\n" + tail, code
            return change

        def after_door(code):
            # Straight after a door's body, so a reader that misses the new
            # definition takes its code for the door's.
            def change(original):
                head, found, tail = original.partition("\nbool isStructureOfStandardPath(")
                self.assertTrue(found and door_head in head, "no function follows the door: plant after another")
                return head + "\n" + code + "\n" + found + tail, code
            return change

        stop = "void plantedStop(std::string_view path) {{ {} }}"
        cases = [
            # (what, file, how the use is planted, refused?)
            ("a call in a function of its own", "removal/DisposalFunnel.cpp",
             appended(stop.format("(void)standardizePath(path);")), True),
            ("in the privileged stops", "privileged/SafeRemoval.cpp",
             appended(stop.format("(void)standardizePath(path);")), True),
            ("in the guard", "files/DeletionGuard.cpp", appended(stop.format("(void)standardizePath(path);")), True),
            ("in the guard's header", "files/DeletionGuard.h",
             appended("inline std::string plantedStop(std::string_view path) { return standardizePath(path); }"),
             True),
            ("after a string holding //", "removal/DisposalFunnel.cpp",
             appended(stop.format('std::string joined = "a//b"; (void)standardizePath(path);')), True),
            ("split over two lines", "removal/DisposalFunnel.cpp",
             appended("void plantedStop(std::string_view path) {\n    (void)standardizePath\n        (path);\n}"),
             True),
            ("a [[nodiscard]] definition after a door", "removal/StructurePaths.cpp",
             after_door("[[nodiscard]] std::string plantedStop(std::string_view path) {\n"
                        "    return standardizePath(path);\n}"), True),
            ("a reference to the function", "removal/TrashCan.cpp",
             appended("void plantedStop(std::vector<std::string>& paths) {\n    std::ranges::transform(paths, "
                      "paths.begin(), static_cast<std::string (*)(std::string_view)>(&standardizePath));\n}"),
             True),
            ("a macro", "privileged/SafeRemoval.cpp", appended("#define PLANTED_STOP(p) standardizePath(p)"), True),
            ("in the door", "removal/StructurePaths.cpp", in_door("    (void)standardizePath(path);"), False),
            ("in a lambda in the door, over two lines", "removal/StructurePaths.cpp",
             in_door("    auto again = [&] {\n        return standardizePath(\n            path); };"), False),
            ("outside the removal's stops", "files/ScanScope.cpp",
             appended(stop.format("(void)standardizePath(path);")), False),
        ]
        for what, relative, change, refused in cases:
            with self.subTest(what):
                original, line = self.rewrite(relative, change)
                refusals = check_layers.check_standardising(self.root)
                self.restore(relative, original)
                named = [r for r in refusals if r.startswith(f"src/{relative}:{line}: uses standardizePath")]
                self.assertEqual(bool(named), refused, refusals)
                self.assertEqual(len(refusals), len(named), refusals)

    def test_the_name_in_a_comment_or_a_string_is_no_use(self):
        words = ("// standardizePath(path) is for the doors\n/* standardizePath(\n path) */\n"
                 'const char* kPlanted = "standardizePath(path)";\n'
                 'const char* kRawPlanted = R"(standardizePath(path))";\n')
        original, _ = self.rewrite("removal/DisposalFunnel.cpp", lambda original: (original + words, words))
        self.addCleanup(self.restore, "removal/DisposalFunnel.cpp", original)
        self.assertEqual(check_layers.check_standardising(self.root), [])


# Where the macros stand: the removal's stop and a door of it, each using
# standardizePath on line 3 through `{use}`; the definitions are written
# outside the removal, in platform/ and base/, as each case gives them.
STOP = "#pragma once\n\nvoid plantedStop(const char* path) {{ (void){use}; }}\n"
DOOR = "#pragma once\n\nbool isSystemOrAccountStructure(const char* path) {{ (void){use}; return false; }}\n"
STD = "#define PLANTED_STD standardizePath\n"
CAT = "#define PLANTED_CAT(a, b) a ## b\n"
CALLED = "#define PLANTED_CALL(f, ...) f(__VA_ARGS__)\n"

# (what, {file: definitions}, the use, the macro the refusal names and where, or None when it passes)
MACRO_CASES = [
    ("an object-like macro of platform/", {"platform/Names.h": STD}, "PLANTED_STD(path)",
     "PLANTED_STD (src/platform/Names.h:1)"),
    ("a function-like macro of base/", {"base/Calls.h": "#define PLANTED_FIX(p) standardizePath(p)\n"},
     "PLANTED_FIX(path)", "PLANTED_FIX (src/base/Calls.h:1)"),
    ("through a macro that calls what it is given", {"base/Calls.h": CALLED + STD},
     "PLANTED_CALL(PLANTED_STD, path)", "PLANTED_CALL (src/base/Calls.h:1)"),
    ("pasted", {"base/Join.h": CAT}, "PLANTED_CAT(standardize, Path)(path)", "PLANTED_CAT (src/base/Join.h:1)"),
    ("pasted in an object-like body", {"platform/Names.h": "#define PLANTED_STD standardize##Path\n"},
     "PLANTED_STD(path)", "PLANTED_STD (src/platform/Names.h:1)"),
    ("pasted from macros expanded first",
     {"base/Join.h": CAT + "#define PLANTED_XCAT(a, b) PLANTED_CAT(a, b)\n",
      "platform/Names.h": "#define PLANTED_S standardize\n#define PLANTED_P Path\n"},
     "PLANTED_XCAT(PLANTED_S, PLANTED_P)(path)", "PLANTED_XCAT (src/base/Join.h:2)"),
    ("a macro whose body ends in another's name", {"base/Join.h": CAT + "#define PLANTED_JOIN PLANTED_CAT\n"},
     "PLANTED_JOIN(standardize, Path)(path)", "PLANTED_JOIN (src/base/Join.h:2)"),
    ("one of two definitions of a name",
     {"disk/Names.h": "#define PLANTED_STD plainPath\n", "platform/Names.h": STD}, "PLANTED_STD(path)",
     "PLANTED_STD (src/platform/Names.h:1)"),
    # What the compiler does not read as a call of it.
    ("pasted from names not expanded beside ##",
     {"base/Join.h": CAT, "platform/Names.h": "#define PLANTED_S standardize\n#define PLANTED_P Path\n"},
     "PLANTED_CAT(PLANTED_S, PLANTED_P)(path)", None),
    ("made a string", {"base/Calls.h": "#define PLANTED_TEXT(x) #x\n"}, "PLANTED_TEXT(standardizePath)", None),
    ("a function-like macro's name alone", {"base/Calls.h": "#define PLANTED_FIX(p) standardizePath(p)\n"},
     "PLANTED_FIX", None),
    ("a macro that names itself", {"base/Calls.h": "#define PLANTED_SELF PLANTED_SELF\n"}, "PLANTED_SELF", None),
]


class MacrosWhereverDefined(unittest.TestCase):
    def test_a_macro_that_expands_to_standardizePath_is_refused_where_it_is_used_outside_the_doors(self):
        for what, definitions, use, macro in MACRO_CASES:
            with self.subTest(what):
                tree = Tree()
                self.addCleanup(tree.remove)
                for name, text in {**definitions, "removal/Stop.h": STOP.format(use=use),
                                   "removal/StructurePaths.cpp": DOOR.format(use=use)}.items():
                    path = os.path.join(tree.root, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w", encoding="utf-8") as out:
                        out.write(text)
                refusals = check_layers.check_standardising(tree.root)
                if macro is None:
                    self.assertEqual(refusals, [])
                    continue
                self.assertEqual(len(refusals), 1, refusals)
                self.assertTrue(refusals[0].startswith(
                    f"src/removal/Stop.h:3: uses standardizePath in plantedStop, through the macro {macro}; "),
                    refusals[0])


class DrawnOnce(unittest.TestCase):
    def test_the_readme_names_the_features_in_the_order_s_ranks(self):
        order = check_layers.read_order(os.path.join(HERE, "folder-order.txt"))
        ranked = sorted(order.features, key=lambda feature: (order.features[feature], feature))
        with open(os.path.join(HERE, "..", "..", "README.md"), encoding="utf-8") as readme:
            lines = readme.read().splitlines()
        heading = next(i for i, line in enumerate(lines) if "feature folders, lowest rank first" in line)
        start = next(i for i in range(heading, -1, -1) if lines[i].startswith("    src/ui/")) + 1
        named = [word.removeprefix("src/").strip("/") for line in lines[start:heading]
                 for word in line.split() if word.endswith("/")]
        named += [line.split()[0].removeprefix("src/").strip("/") for line in lines[heading:]
                  if line.startswith("    src/")][:1]  # the app, the highest, on a line of its own
        self.assertEqual(named, ranked)


class Reading(unittest.TestCase):
    def test_an_include_is_read_from_the_code_not_from_comments_or_strings(self):
        tree = Tree()
        self.addCleanup(tree.remove)
        path = os.path.join(tree.root, "model/Record.h")
        with open(path, "w", encoding="utf-8") as out:
            out.write('#pragma once\n/* old:\n#include "ui/Color.h"\n*/\nconst char* kText = R"(\n'
                      '#include "ui/Color.h"\n)";\n  #  include "ui/Color.h"  // up\n')
        refusals = tree.check()
        self.assertEqual(len(refusals), 1, refusals)
        self.assertTrue(refusals[0].startswith("src/model/Record.h:8: includes ui/Color.h:"), refusals[0])


if __name__ == "__main__":
    unittest.main()
