#!/usr/bin/env python3
"""Faults planted in a copy of the real src/ that the structure check must
name and fail on: three new units around a ring of includes, the ring of
src/files/ it once had, planted back through a third unit, and a member of
a real class moved into a source of its own that calls back one way."""
import contextlib
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
import check_structure  # noqa: E402
from source_copy import CopyOfSource, run_quietly  # noqa: E402


class PlantedRings(CopyOfSource):
    prefix = "structure-plants-"

    def run_check(self):
        return run_quietly(check_structure.main, ["--root", self.root, "--files-only"])

    @contextlib.contextmanager
    def planted(self, files):
        """Writes each file ({relative: text}), a new one or the end of a real
        one, for the span of the block."""
        originals = {}
        try:
            for relative, text in files.items():
                path = os.path.join(self.root, relative)
                original = None
                if os.path.exists(path):
                    with open(path, encoding="utf-8") as source:
                        original = source.read()
                originals[path] = original
                with open(path, "w", encoding="utf-8") as out:
                    out.write((original + "\n" if original is not None else "") + text)
            yield
        finally:
            for path, original in originals.items():
                if original is None:
                    os.remove(path)
                else:
                    with open(path, "w", encoding="utf-8") as out:
                        out.write(original)

    def test_the_copy_has_no_ring_of_includes(self):
        self.assertEqual(self.run_check(), (0, []))

    def test_a_planted_ring_of_three_units_is_named_along_its_includes(self):
        planted = {
            "files/PlantedRingA.h": '#pragma once\n#include "files/PlantedRingB.h"\n',
            "files/PlantedRingB.h": '#pragma once\n#include "files/PlantedRingC.h"\n',
            "files/PlantedRingC.h": "#pragma once\n",
            "files/PlantedRingC.cpp": '#include "files/PlantedRingC.h"\n#include <files/PlantedRingA.h>\n',
        }
        with self.planted(planted):
            self.assertEqual(self.run_check(), (1, [
                "src/files/PlantedRingA -> src/files/PlantedRingB -> src/files/PlantedRingC -> src/files/PlantedRingA: "
                "the files include one another around a ring",
                "    src/files/PlantedRingA.h:2 -> files/PlantedRingB.h",
                "    src/files/PlantedRingB.h:2 -> files/PlantedRingC.h",
                "    src/files/PlantedRingC.cpp:2 -> <files/PlantedRingA.h>"]))

    def test_the_ring_cut_from_the_files_planted_back_through_a_third_unit_is_named(self):
        for real in ("files/FileFacts.h", "files/FileFacts.cpp", "files/InventoryItems.h"):
            self.assertTrue(os.path.isfile(os.path.join(self.root, real)), f"{real} is gone: plant in another unit")
        # The facts reaching the items they are a part of, as the triage once did.
        planted = {
            "files/PlantedTriage.h": '#pragma once\n#include "files/InventoryItems.h"\n',
            "files/FileFacts.cpp": '#include "files/PlantedTriage.h"\n',
        }
        with self.planted(planted):
            code, lines = self.run_check()
        self.assertEqual(code, 1, lines)
        self.assertEqual(lines[0], "src/files/FileFacts -> src/files/PlantedTriage -> src/files/InventoryItems -> "
                                   "src/files/FileFacts: the files include one another around a ring")
        self.assertEqual(len(lines), 4, lines)
        self.assertTrue(lines[1].startswith("    src/files/FileFacts.cpp:") and
                        lines[1].endswith(" -> files/PlantedTriage.h"), lines)
        self.assertEqual(lines[2], "    src/files/PlantedTriage.h:2 -> files/InventoryItems.h")
        self.assertTrue(lines[3].startswith("    src/files/InventoryItems.h:") and
                        lines[3].endswith(" -> files/FileFacts.h"), lines)

    def test_a_member_moved_into_a_second_source_that_calls_back_one_way_is_named(self):
        real = os.path.join(self.root, "files", "FileFacts.cpp")
        with open(real, encoding="utf-8") as source:
            self.assertIn("FileFacts::judge(", source.read(), "FileFacts::judge is gone: plant beside another member")
        # The planted source calls judge of FileFacts.cpp, which never calls it back.
        planted = {"files/FileFactsPlanted.cpp": '#include "files/FileFacts.h"\nnamespace vantry {\n'
                                                  "bool FileFacts::plantedQuiet(Date now) const {\n"
                                                  "    return judge(now, std::chrono::seconds(0)) == Verdict{};\n}\n}\n"}
        with self.planted(planted):
            code, lines = self.run_check()
        self.assertEqual(code, 1, lines)
        self.assertEqual(lines, [
            "class vantry::FileFacts: members defined in 2 sources (one class over several, or classes of one name)",
            "    src/files/FileFacts.cpp: judge, lensOf",
            "    src/files/FileFactsPlanted.cpp: plantedQuiet"])


if __name__ == "__main__":
    unittest.main()
