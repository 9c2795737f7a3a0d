#!/usr/bin/env python3
"""Plants in a copy of the real src/ under the real order that the layers
check must refuse: includes in angle brackets into a higher feature or up a
layer, and standardizePath reached through a macro defined outside the
removal, by name or pasted with ##."""
import contextlib
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

REAL_SOURCE = os.path.join(HERE, "..", "..", "src")


class Copy(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix="layers-plants-")
        self.addCleanup(shutil.rmtree, folder)
        self.root = os.path.join(folder, "src")
        shutil.copytree(REAL_SOURCE, self.root,
                        ignore=shutil.ignore_patterns("*.svg", "*.png", "*.qrc", "*.json", "*.txt"))
        self.layers = check_layers.read_order(os.path.join(HERE, "folder-order.txt"))

    @contextlib.contextmanager
    def planted(self, files=(), appended=None):
        """Writes new files ({file: text}) and appends to real ones ({file:
        text}) for the span of the block, which is given the line each
        appended text starts on."""
        originals = {}
        try:
            for relative, text in dict(files).items():
                path = os.path.join(self.root, relative)
                self.assertFalse(os.path.exists(path), f"{relative} is a real file: plant under another name")
                originals[path] = None
                with open(path, "w", encoding="utf-8") as out:
                    out.write(text)
            lines = {}
            for relative, text in (appended or {}).items():
                path = os.path.join(self.root, relative)
                self.assertTrue(os.path.isfile(path), f"{relative} is gone: plant in another file of its folder")
                with open(path, encoding="utf-8") as source:
                    originals[path] = source.read()
                with open(path, "w", encoding="utf-8") as out:
                    out.write(originals[path] + "\n" + text)
                lines[relative] = originals[path].count("\n") + 2
            yield lines
        finally:
            for path, original in originals.items():
                if original is None:
                    os.remove(path)
                else:
                    with open(path, "w", encoding="utf-8") as out:
                        out.write(original)


class AngleIncludes(Copy):
    def test_the_copy_breaks_no_rule(self):
        self.assertEqual(check_layers.check(self.root, self.layers), [])

    def test_an_include_in_angle_brackets_is_read_as_one_in_quotes(self):
        planted = [
            # (folder, included, what the refusal says)
            ("files", "<disk/DiskRule.h>", "feature files/ (rank"),        # into a higher feature
            ("files/views", "<disk/services/DiskState.h>", "feature files/ (rank"),
            ("monitoring/views", "<app/services/VantryModel.h>", "may not include feature app/"),
            ("platform", "<model/InstalledApp.h>", "an include never points up a layer"),
            ("ui/views", "<processes/services/ProcessServicing.h>", "an include never points up a layer"),
            ("monitoring", "<monitoring/services/MemoryService.h>", "engines include no services or views"),
        ]
        for folder, included, rule in planted:
            with self.subTest(folder=folder, included=included):
                self.assertTrue(os.path.isfile(os.path.join(self.root, included[1:-1])),
                                f"{included} is gone: plant another header of its folder")
                path = os.path.join(self.root, folder, "PlantedAngle.cpp")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(f"// planted\n\n#include {included}\n")
                refusals = check_layers.check(self.root, self.layers)
                os.remove(path)
                named = [r for r in refusals if r.startswith(f"src/{folder}/PlantedAngle.cpp:3: includes {included}:")]
                self.assertTrue(any(rule in refusal for refusal in named), refusals)


# Uses of standardizePath outside the doors, through macros defined where the
# removal's rule does not reach: (what, {new file: its text}, the stop's file,
# the stop's code, the macro and where the refusal names it).
STOP = "void plantedStop(std::string_view path) {{ (void){}; }}"
MACRO_PLANTS = [
    ("a macro of platform/ that names it", {"platform/PlantedNames.h": "#pragma once\n"
                                            "#define PLANTED_STANDARDISE(p) standardizePath(p)\n"},
     "removal/DisposalFunnel.cpp", STOP.format("PLANTED_STANDARDISE(path)"),
     "PLANTED_STANDARDISE (src/platform/PlantedNames.h:2)"),
    ("a macro of base/ that pastes it", {"base/PlantedJoin.h": "#pragma once\n#define PLANTED_JOIN(a, b) a##b\n"},
     "privileged/SafeRemoval.cpp", STOP.format("PLANTED_JOIN(standardize, Path)(path)"),
     "PLANTED_JOIN (src/base/PlantedJoin.h:2)"),
    ("pasted in the guard's header", {"base/PlantedJoin.h": "#pragma once\n#define PLANTED_JOIN(a, b) a##b\n"},
     "files/DeletionGuard.h", "inline void plantedStop(std::string_view path) { (void)PLANTED_JOIN(standardize, "
     "Path)(path); }", "PLANTED_JOIN (src/base/PlantedJoin.h:2)"),
]


class Macros(Copy):
    def test_standardizePath_through_a_macro_defined_elsewhere_is_refused_where_it_is_used(self):
        for what, files, stop, code, macro in MACRO_PLANTS:
            with self.subTest(what):
                with self.planted(files, {stop: code + "\n"}) as lines:
                    refusals = check_layers.check_standardising(self.root)
                self.assertEqual(len(refusals), 1, refusals)
                self.assertTrue(refusals[0].startswith(
                    f"src/{stop}:{lines[stop]}: uses standardizePath in plantedStop, through the macro {macro}; "),
                    refusals[0])

    def test_the_same_macro_in_a_door_or_outside_the_removal_passes(self):
        door = "bool isSystemOrAccountStructure(std::string_view path, std::string_view root, const Places& places) {\n"
        path = os.path.join(self.root, "removal", "StructurePaths.cpp")
        with open(path, encoding="utf-8") as source:
            original = source.read()
        self.assertIn(door, original, "the door isSystemOrAccountStructure is gone: name another")
        with open(path, "w", encoding="utf-8") as out:
            out.write(original.replace(door, door + "    (void)PLANTED_JOIN(standardize, Path)(path);\n", 1))
        with self.planted({"base/PlantedJoin.h": "#pragma once\n#define PLANTED_JOIN(a, b) a##b\n"},
                          {"files/ScanScope.cpp": STOP.format("PLANTED_JOIN(standardize, Path)(path)") + "\n"}):
            self.assertEqual(check_layers.check_standardising(self.root), [])


if __name__ == "__main__":
    unittest.main()
