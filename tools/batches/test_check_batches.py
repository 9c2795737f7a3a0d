#!/usr/bin/env python3
"""Tests of check_batches.py: small tests/ trees that must pass and must fail,
and a pair planted in a copy of the real tests/."""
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
import check_batches  # noqa: E402

REAL_TESTS = os.path.normpath(os.path.join(HERE, "..", "..", "tests"))


def test_file(namespace, body, test="TEST(Suite, Case) {}\n"):
    """A test file whose code stands in namespace vantry::<namespace>."""
    return f"#include <gtest/gtest.h>\nnamespace vantry {{\nnamespace {namespace} {{\nnamespace {{\n{body}\n{test}" \
           "}  // namespace\n}\n}  // namespace vantry\n"


HELPER = "int helper() { return 1; }"


def write(root, tree):
    for path, text in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def check(tests):
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
        code = check_batches.main(["--tests", tests])
    return code, printed.getvalue().splitlines()


def run(tree, real_folders=()):
    """(exit code, printed lines) of the check over tests/ made of {path: text},
    over copies of the named folders of the real tests/."""
    with tempfile.TemporaryDirectory() as root:
        for folder in real_folders:
            shutil.copytree(os.path.join(REAL_TESTS, folder), os.path.join(root, "tests", folder))
        write(os.path.join(root, "tests"), tree)
        return check(os.path.join(root, "tests"))


class StemNamespaceTest(unittest.TestCase):
    def test_the_stem_in_lower_camel(self):
        cases = [
            ("OverviewArrangementTest", "overviewArrangementTest"),
            ("URLRouteTest", "urlRouteTest"),
            ("AIResidueScanTest", "aiResidueScanTest"),
            ("SQLiteLivenessPolicyTest", "sqLiteLivenessPolicyTest"),
            ("ATest", "aTest"),
            ("IPv6Test", "iPv6Test"),
            ("already", "already"),
        ]
        for stem, namespace in cases:
            with self.subTest(stem):
                self.assertEqual(check_batches.stem_namespace(stem), namespace)


class BatchesTest(unittest.TestCase):
    def test_trees_pass_or_fail_as_their_names_say(self):
        fake = "namespace vantry {{\nnamespace {{\n{}\n}}\n}}\n"
        cases = [
            # (what, tree, expected exit code, what every printed line holds)
            ("the same helper in two test files, each in its own namespace",
             {"app/ATest.cpp": test_file("aTest", HELPER), "app/BTest.cpp": test_file("bTest", HELPER)}, 0, []),
            ("a planted pair: two fakes with one anonymous helper",
             {"app/FakeOne.cpp": fake.format(HELPER), "app/FakeTwo.cpp": fake.format(HELPER)}, 1,
             ["app/FakeTwo.cpp:3", "defines vantry::helper", "app/FakeOne.cpp:3", "program app"]),
            ("overloads of one name are a pair too",
             {"app/FakeOne.cpp": fake.format("int helper(int) { return 1; }"),
              "app/FakeTwo.cpp": fake.format("int helper(long) { return 1; }")}, 1, ["vantry::helper"]),
            ("one anonymous helper in two programs",
             {"app/FakeOne.cpp": fake.format(HELPER), "disk/FakeTwo.cpp": fake.format(HELPER)}, 0, []),
            ("an anonymous helper meets a named one of its parent",
             {"app/FakeOne.cpp": fake.format(HELPER),
              "app/FakeTwo.cpp": "namespace vantry {\nint helper() { return 2; }\n}\n"}, 1, ["vantry::helper"]),
            ("a type, an alias, a constant and a namespace alias",
             {"app/FakeOne.cpp": fake.format("struct Row { int a; };\nusing Rows = int;\nconstexpr int kLimit = 3;\n"
                                             "namespace fs = std::filesystem;"),
              "app/FakeTwo.cpp": fake.format("enum class Row { a };\nusing Rows = long;\nconst int kLimit{4};\n"
                                             "namespace fs = std::filesystem;")}, 1,
             ["app/FakeTwo.cpp"]),
            ("forward declarations and prototypes define nothing",
             {"app/FakeOne.cpp": fake.format("class Row;\nint helper();\nextern int counter;"),
              "app/FakeTwo.cpp": fake.format("class Row;\nint helper();\nextern int counter;")}, 0, []),
            ("a member defined out of its class is no new name",
             {"app/FakeOne.cpp": "namespace vantry {\nFake::Fake() : a_{1}, b_(2) {}\nint Fake::size() const { return 1; }\n}\n",
              "app/FakeTwo.cpp": "namespace vantry {\nOther::Other() : a_{1} {}\nint Other::size() const { return 2; }\n}\n"},
             0, []),
            ("a header of the folder counts",
             {"app/Fixture.h": "#pragma once\nnamespace vantry {\ninline int helper() { return 3; }\n}\n",
              "app/FakeOne.cpp": fake.format(HELPER)}, 1, ["app/FakeOne.cpp:3", "app/Fixture.h:3"]),
            ("a header of tests/support counts in every program",
             {"support/Shared.h": "#pragma once\nnamespace vantry {\ninline int helper() { return 3; }\n}\n",
              "disk/FakeOne.cpp": fake.format(HELPER)}, 1, ["disk/FakeOne.cpp:3", "support/Shared.h:3"]),
            ("the live check's files compile alone",
             {"live/One.cpp": fake.format(HELPER), "live/Two.cpp": fake.format(HELPER)}, 0, []),
            ("a macro left defined in two files",
             {"app/FakeOne.cpp": "#define SETTLE(x) x\n", "app/FakeTwo.cpp": "#define SETTLE(x) (x)\n"}, 1,
             ["#define SETTLE"]),
            ("a macro undefined at its file's end",
             {"app/FakeOne.cpp": "#define SETTLE(x) x\n#undef SETTLE\n", "app/FakeTwo.cpp": "#define SETTLE(x) (x)\n"},
             0, []),
            ("braces and keywords in strings and comments are text",
             {"app/FakeOne.cpp": fake.format('const char* kText = "namespace x { int helper() {";\n// }\n'
                                             "/* } */ const char* kRaw = R\"(}})\";\nint after() { return 1; }"),
              "app/FakeTwo.cpp": fake.format("int after() { return 2; }")}, 1, ["vantry::after"]),
            ("a C function the linker needs, twice",
             {"app/ATest.cpp": test_file("aTest", "") + 'extern "C" int unlinkat(int, const char*, int) { return 0; }\n',
              "app/BTest.cpp": test_file("bTest", "") + 'extern "C" int unlinkat(int, const char*, int) { return 1; }\n'},
             1, ["defines unlinkat"]),
            ("printers of two product types beside them",
             {"app/ATest.cpp": "namespace vantry {\nvoid PrintTo(const Row& row, std::ostream* out) {}\n}\n"
                               + test_file("aTest", ""),
              "app/BTest.cpp": "namespace vantry {\nvoid PrintTo(const Cell& cell, std::ostream* out) {}\n}\n"
                               + test_file("bTest", "")}, 0, []),
            ("an unscoped enumeration's names are its namespace's",
             {"support/FakeOne.cpp": fake.format("enum Stage { settled, pending = 2 };"),
              "support/FakeTwo.cpp": fake.format("enum Phase : int { [[maybe_unused]] settled };")}, 1,
             ["support/FakeTwo.cpp:3", "defines vantry::settled", "support/FakeOne.cpp:3", "program support"]),
            ("a scoped enumeration's names are its own",
             {"support/FakeOne.cpp": fake.format("enum class Stage { settled, pending };"),
              "support/FakeTwo.cpp": fake.format("enum struct Phase { settled };\nenum Order { first };")}, 0, []),
            ("one enumerator name in a fake and a helper of another",
             {"app/FakeOne.cpp": fake.format("enum { kLimit = 3 };"),
              "app/FakeTwo.cpp": fake.format("constexpr int kLimit = 4;")}, 1, ["defines vantry::kLimit"]),
            ("two specializations of std::hash for one type",
             {"app/ATest.cpp": "template <>\nstruct std::hash<vantry::FeatureFlag> {\n"
                               "    std::size_t operator()(vantry::FeatureFlag) const { return 1; }\n};\n"
                               + test_file("aTest", ""),
              "app/BTest.cpp": "namespace std {\ntemplate <>\nstruct hash<::vantry::FeatureFlag> {\n"
                               "    size_t operator()(vantry::FeatureFlag) const noexcept { return 2; }\n};\n}\n"
                               + test_file("bTest", "")}, 1,
             ["app/BTest.cpp:2", "defines std::hash<vantry::FeatureFlag>", "app/ATest.cpp:1"]),
            ("specializations of std::hash for two types, and declarations of one",
             {"app/ATest.cpp": "template <>\nstruct std::hash<vantry::FeatureFlag> { std::size_t operator()"
                               "(vantry::FeatureFlag) const; };\n" + test_file("aTest", ""),
              "app/BTest.cpp": "template <>\nstruct std::hash<vantry::UUID> { std::size_t operator()"
                               "(const vantry::UUID&) const; };\ntemplate <>\nstruct std::hash<vantry::FeatureFlag>;\n"
                               + test_file("bTest", "")}, 0, []),
            ("two specializations of one function template, and one metatype declared twice",
             {"app/FakeOne.cpp": "namespace vantry {\ntemplate <>\nint parsed<Row>(const char* text) { return 1; }\n}\n"
                                 "Q_DECLARE_METATYPE(vantry::Row)\n",
              "app/FakeTwo.cpp": "namespace vantry {\ntemplate <>\nint parsed<Row>(const char*) { return 2; }\n}\n"
                                 "Q_DECLARE_METATYPE(vantry::Row)\n"}, 1, ["app/FakeTwo.cpp"]),
            ("a test macro in a comment or a string makes no test file",
             {"app/Fake.cpp": "/* one day:\nTEST(Suite, Case) {}\n*/\nnamespace vantry {\nconst char* kText = R\"(\n"
                              "TEST(A, B) {}\n)\";\n}\n"}, 0, []),
            ("a class of the support library and a header another folder's test includes",
             {"support/GenScope.cpp": "namespace vantry::test {\nclass Scope {\npublic:\n    ~Scope();\n};\n"
                                      "Scope::~Scope() {}\n}\n",
              "disk/DiskSupport.h": "#pragma once\nnamespace vantry::test {\nclass Scope {\npublic:\n"
                                    "    ~Scope() {}\n};\n}\n",
              "ui/ATest.cpp": '#include "disk/DiskSupport.h"\n' + test_file("aTest", "")}, 1,
             ["disk/DiskSupport.h:3", "defines vantry::test::Scope", "support/GenScope.cpp:2", "links the support"]),
            ("a class of a support header and of a header another folder's test includes",
             {"support/GenScope.h": "#pragma once\nnamespace vantry::test {\nclass Scope {\npublic:\n    ~Scope();\n};\n}\n",
              "support/GenScope.cpp": '#include "support/GenScope.h"\nnamespace vantry::test {\nScope::~Scope() {}\n}\n',
              "disk/DiskSupport.h": "#pragma once\nnamespace vantry::test {\nclass Scope {\npublic:\n"
                                    "    ~Scope() {}\n};\n}\n",
              "ui/ATest.cpp": '#include "disk/DiskSupport.h"\n' + test_file("aTest", "")}, 1,
             ["disk/DiskSupport.h:3", "defines vantry::test::Scope", "support/GenScope.h:3", "program ui"]),
            ("a function of the support library overloaded by a program's file",
             {"support/Scripts.cpp": "namespace vantry::test {\nvoid writeScript(const char* path) {}\n}\n",
              "daemon/Harness.cpp": "namespace vantry::test {\nvoid writeScript(int folder, const char* body) {}\n}\n",
              "daemon/ATest.cpp": test_file("aTest", "")}, 0, []),
            ("two printers of one type",
             {"app/ATest.cpp": "namespace vantry {\nvoid PrintTo(const Row& row, std::ostream* out) {}\n}\n"
                               + test_file("aTest", ""),
              "app/BTest.cpp": "namespace vantry {\nvoid PrintTo(const Row& r, std::ostream* out) {}\n}\n"
                               + test_file("bTest", "")}, 1, ["PrintTo(const Row &)"]),
        ]
        for what, tree, code, fragments in cases:
            with self.subTest(what):
                found_code, lines = run(tree)
                self.assertEqual(found_code, code, lines)
                self.assertEqual(bool(lines), bool(code), lines)
                for line in lines:
                    for fragment in fragments:
                        self.assertIn(fragment, line)

    def test_a_test_file_keeps_its_code_in_its_own_namespace(self):
        outside = "stands outside namespace aTest"
        cases = [
            # (what, the file tests/app/ATest.cpp, what the refusal says; None when it passes)
            ("all inside", test_file("aTest", HELPER), None),
            ("inside vantry::test::aTest",
             "namespace vantry::test {\nnamespace aTest {\nnamespace {\n" + HELPER + "\nTEST(A, B) {}\n}\n}\n}\n", None),
            ("a metatype, a specialization and declarations outside",
             "namespace vantry { class Row; }\nextern char** environ;\n" + test_file("aTest", "struct Own {};")
             + "Q_DECLARE_METATYPE(vantry::aTest::Own)\nnamespace vantry {\ntemplate <>\n"
               "struct RawNames<aTest::Own> { static constexpr int names = 1; };\n}\n", None),
            ("a helper in vantry's anonymous namespace",
             "namespace vantry {\nnamespace {\n" + HELPER + "\n}\n}\n" + test_file("aTest", ""), outside),
            ("a namespace not named after the file", test_file("aTests", HELPER), outside),
            ("a namespace named after the file outside vantry",
             "namespace aTest {\n" + HELPER + "\nTEST(A, B) {}\n}\n", outside),
            ("a test outside", test_file("aTest", "") + "TEST(Suite, Outside) {}\n", outside),
            ("a using directive at the top",
             "using namespace std::chrono_literals;\n" + test_file("aTest", ""), outside),
            ("a using declaration in vantry",
             "namespace vantry {\nusing ::testing::_;\n}\n" + test_file("aTest", ""), outside),
            ("a class in vantry::test", "namespace vantry {\nnamespace test {\nclass Fake {};\n}\n}\n"
             + test_file("aTest", ""), outside),
            ("a second block outside after the first",
             test_file("aTest", "") + "namespace vantry::test {\nnamespace {\n" + HELPER + "\n}\n}\n", outside),
        ]
        for what, text, refusal in cases:
            with self.subTest(what):
                code, lines = run({"app/ATest.cpp": text})
                if refusal is None:
                    self.assertEqual((code, lines), (0, []))
                else:
                    self.assertEqual(code, 1, lines)
                    self.assertTrue(lines and all(refusal in line for line in lines), lines)
                    self.assertTrue(all(line.startswith("tests/app/ATest.cpp:") for line in lines), lines)

    def test_the_real_tree_passes_an_empty_file_and_fails_a_planted_pair(self):
        self.assertEqual(check(REAL_TESTS), (0, []))
        # Sorting first, it regroups every batch of test_app.
        self.assertEqual(run({"app/AaEmptyTest.cpp": ""}, ("app", "support")), (0, []))
        helper = "namespace vantry {\nnamespace {\nint settleTwice() { return 2; }\n}\n}\n"
        code, lines = run({"disk/AaPlantedOne.cpp": helper, "disk/ZzPlantedTwo.cpp": helper}, ("disk", "support"))
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("tests/disk/ZzPlantedTwo.cpp:3: defines vantry::settleTwice, as tests/disk/AaPlantedOne.cpp:3",
                      lines[0])

    def test_a_file_changed_since_the_last_run_is_read_again(self):
        fake = "namespace vantry {{\nnamespace {{\nint {}() {{ return 1; }}\n}}\n}}\n"
        with tempfile.TemporaryDirectory() as root:
            tests = os.path.join(root, "tests")
            reads = os.path.join(root, "build", "batches-reads.json")

            def run_kept():
                printed = io.StringIO()
                with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
                    code = check_batches.main(["--tests", tests, "--reads", reads])
                return code, printed.getvalue().splitlines()

            write(tests, {"app/FakeOne.cpp": fake.format("settle"), "app/FakeTwo.cpp": fake.format("trail")})
            self.assertEqual(run_kept(), (0, []))
            self.assertTrue(os.path.isfile(reads))
            write(tests, {"app/FakeTwo.cpp": fake.format("settle")})
            code, lines = run_kept()
            self.assertEqual(code, 1)
            self.assertEqual(len(lines), 1, lines)
            self.assertIn("defines vantry::settle", lines[0])
            write(tests, {"app/FakeThree.cpp": fake.format("drain") + "#define DRAINED 1\n",
                          "app/FakeTwo.cpp": "#define DRAINED 2\n"})
            code, lines = run_kept()
            self.assertEqual(code, 1)
            self.assertEqual([line.split(":")[0] for line in lines], ["tests/app/FakeTwo.cpp"], lines)
            self.assertIn("#define DRAINED", lines[0])

    def test_planted_specializations_and_enumerators_fail_the_real_tree(self):
        hashing = ("#include \"model/FeatureFlag.h\"\n\ntemplate <>\nstruct std::hash<vantry::FeatureFlag> {\n"
                   "    std::size_t operator()(vantry::FeatureFlag flag) const noexcept {\n"
                   "        return static_cast<std::size_t>(flag);\n    }\n};\n")
        planted = [
            ("two test files hash one type", {
                "app/AaPlantedHashTest.cpp": hashing + test_file("aaPlantedHashTest", ""),
                "app/ZzPlantedHashTest.cpp": hashing + test_file("zzPlantedHashTest", "")}, ("app", "support"),
             "tests/app/ZzPlantedHashTest.cpp:3: defines std::hash<vantry::FeatureFlag>, "
             "as tests/app/AaPlantedHashTest.cpp:3"),
            ("two support files share an enumerator", {
                "support/AaPlantedStages.cpp": "namespace vantry {\nnamespace {\nenum Stage { ready, spent };\n}\n}\n",
                "support/ZzPlantedPhases.cpp": "namespace vantry {\nnamespace {\nenum Phase { spent = 1 };\n}\n}\n"},
             ("support",),
             "tests/support/ZzPlantedPhases.cpp:3: defines vantry::spent, as tests/support/AaPlantedStages.cpp:3"),
        ]
        for what, tree, folders, refusal in planted:
            with self.subTest(what):
                code, lines = run(tree, folders)
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(refusal), lines[0])


def product_run(files, groups, library="vantry_core"):
    """(exit code, printed lines) of the check over a source tree of {path under
    src/: text} whose build batches the files as `groups` (lists of paths)."""
    with tempfile.TemporaryDirectory() as root:
        write(os.path.join(root, "src"), files)
        os.makedirs(os.path.join(root, "tests"))
        unity = os.path.join(root, "build", "CMakeFiles", library + ".dir", "Unity")
        os.makedirs(unity)
        for number, group in enumerate(groups):
            with open(os.path.join(unity, f"unity_{number}_cxx.cxx"), "w", encoding="utf-8") as batch:
                batch.write("/* generated by CMake */\n\n" + "".join(
                    f'#include "{os.path.join(root, "src", path)}"\n\n' for path in group))
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
            code = check_batches.main(["--tests", os.path.join(root, "tests"), "--build", os.path.join(root, "build")])
        return code, printed.getvalue().splitlines()


def anonymous(body):
    return "namespace vantry {\nnamespace {\n" + body + "\n}\n}\n"


class ProductBatchesTest(unittest.TestCase):
    def test_pairs_in_one_batch_pass_or_fail_as_their_names_say(self):
        hashing = ("template <>\nstruct std::hash<vantry::FeatureFlag> {\n"
                   "    std::size_t operator()(vantry::FeatureFlag) const noexcept { return 0; }\n};\n")
        named = "namespace vantry {\nvoid to_json(nlohmann::json& json, const Row& row) { json = row.name; }\n}\n"
        cases = [
            # (what, first file's text, second file's text, what the refusal names or None)
            ("one anonymous helper in both", anonymous(HELPER), anonymous(HELPER), "vantry::helper"),
            ("anonymous overloads of one name", anonymous(HELPER), anonymous("int helper(int x) { return x; }"),
             "vantry::helper"),
            ("two specializations of one template", hashing, hashing, "std::hash<vantry::FeatureFlag>"),
            ("one enumerator of two unscoped enumerations", anonymous("enum Stage { ready, spent };"),
             anonymous("enum Phase { spent = 1 };"), "vantry::spent"),
            ("one type in both", anonymous("struct Row { int a; };"), anonymous("struct Row { int b; };"),
             "vantry::Row"),
            ("one constant in both", anonymous("constexpr int kLimit = 3;"), anonymous("constexpr int kLimit = 4;"),
             "vantry::kLimit"),
            ("aliases of one name for two things", anonymous("using Kind = Reading::ValueKind;"),
             anonymous("using Kind = CheckKind;"), "vantry::Kind"),
            ("a macro left defined in both", "#define VANTRY_STEP 1\n", "#define VANTRY_STEP 2\n",
             "#define VANTRY_STEP"),
            ("aliases of one name for one thing", anonymous("namespace fs = std::filesystem;"),
             anonymous("namespace fs = std::filesystem;"), None),
            ("overloads of a named namespace's function", named, named.replace("Row", "Column"), None),
            ("helpers of two names", anonymous(HELPER), anonymous("int otherHelper() { return 2; }"), None),
        ]
        for what, first, second, refusal in cases:
            with self.subTest(what):
                files = {"clean/AaFirst.cpp": first, "disk/ZzSecond.cpp": second, "clean/Other.cpp": ""}
                together = product_run(files, [["clean/AaFirst.cpp", "disk/ZzSecond.cpp"]])
                apart = product_run(files, [["clean/AaFirst.cpp", "clean/Other.cpp"], ["disk/ZzSecond.cpp"]])
                self.assertEqual(apart, (0, []), "files of two batches never clash")
                if refusal is None:
                    self.assertEqual(together, (0, []))
                    continue
                code, lines = together
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("src/disk/ZzSecond.cpp:"), lines[0])
                self.assertIn(f"defines {refusal}, as src/clean/AaFirst.cpp:", lines[0])
                self.assertIn("batch 0 of vantry_core", lines[0])

    def test_the_real_product_passes_and_fails_a_planted_pair(self):
        build = os.environ.get("VANTRY_BATCHES_BUILD")
        if not build:
            self.skipTest("VANTRY_BATCHES_BUILD names no build tree (ctest sets it)")
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
            code = check_batches.main(["--tests", REAL_TESTS, "--build", build])
        self.assertEqual((code, printed.getvalue().splitlines()), (0, []))
        # Two real files of one batch, each given the same anonymous helper.
        real = os.path.join(os.path.dirname(REAL_TESTS), "src")
        names = ("ui/OrbitingFilesPlan.cpp", "ui/ProgressBarShader.cpp")
        files = {}
        for name in names:
            with open(os.path.join(real, name), encoding="utf-8") as source:
                files[name] = source.read() + anonymous("int settleTwice() { return 2; }")
        code, lines = product_run(files, [list(names)])
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("src/ui/ProgressBarShader.cpp:", lines[0])
        self.assertIn("defines vantry::settleTwice, as src/ui/OrbitingFilesPlan.cpp:", lines[0])


if __name__ == "__main__":
    unittest.main()
