#!/usr/bin/env python3
"""Tests of check_programs.py over small planted trees."""
import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_programs  # noqa: E402

TABLE = """
    #pragma once
    inline constexpr KnownProgram kKnownPrograms[] = {
        {"gsettings", "libglib2.0-bin"},
        {"pkexec", "pkexec"},
        {"sh", "dash"},
    };
"""


class Tree:
    def __init__(self, files, table=TABLE):
        self.folder = tempfile.TemporaryDirectory()
        self.write("platform/ProgramTable.h", table)
        for relative, text in files.items():
            self.write(relative, text)

    def write(self, relative, text):
        path = os.path.join(self.folder.name, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(textwrap.dedent(text))

    def check(self):
        return self.check_printing()[:2]

    def check_printing(self):
        """The status, what went to stderr and what went to stdout."""
        errors = io.StringIO()
        output = io.StringIO()
        with self.folder, contextlib.redirect_stderr(errors), contextlib.redirect_stdout(output):
            status = check_programs.main(["--src", self.folder.name])
        return status, errors.getvalue(), output.getvalue()


class CheckProgramsTest(unittest.TestCase):
    def test_listed_programs_pass(self):
        tree = Tree({"overview/Reader.cpp": """
            constexpr const char* kGsettings = "/usr/bin/gsettings";
            void read(CommandRunner& runner) {
                runner(kGsettings, {"get", "org.gnome.DejaDup", "last-backup"}, 5);
                runner.run("pkexec", {"/usr/libexec/vantry/com.vantry.bellows"}, std::nullopt);
                runner.run("/bin/sh", {"-c", "gsettings list-schemas"}, 20);
                // runner.run("ghost", {}, 1) is only a comment
            }
        """}, table=TABLE.replace('{"sh", "dash"},', '{"sh", "dash"},\n{"com.vantry.bellows", "vantry"},'))
        status, errors, output = tree.check_printing()
        self.assertEqual(status, 0, errors)
        self.assertIn("4 programs listed, 0 of another system", output)

    def test_another_systems_program_in_the_table_fails_and_is_counted(self):
        cases = {
            "a marker in place of the package": '{"pmset", kOtherSystemsTool},',
            "a package text that says so": '{"pmset", "another system\'s tool: its failure path runs"},',
        }
        code = 'void f() { runner.run("/usr/bin/pmset", {"-g", "cap"}, 20); }'
        for name, entry in cases.items():
            with self.subTest(name):
                table = TABLE.replace('{"sh", "dash"},', '{"sh", "dash"},\n' + entry)
                status, errors, output = Tree({"developer/Planted.cpp": code}, table=table).check_printing()
                self.assertEqual(status, 1, name)
                self.assertIn("pmset is another system's program", errors)
                self.assertIn("4 programs listed, 1 of another system", output)

    def test_a_planted_call_of_an_unlisted_program_fails(self):
        cases = {
            "a literal, across lines": ("commands.run(\n    \"frobnicate\",\n    {\"-x\"}, 5.0);", "frobnicate"),
            "a constant of the file": ("constexpr const char* kTool = \"/usr/bin/frob\";\nvoid f() { runner(kTool, {}, 1); }",
                                       "frob"),
            "a local looked up first": ("auto zap = locateSystemCommand(runner, \"zapper\");\nrunner(zap, {}, 1);",
                                        "zapper"),
            "a program folder's path anywhere": ("const std::string where = \"/usr/sbin/tcpdump\";", "tcpdump"),
            "the runner's own function": ("runCommandInOwnSession(\"/bin/zsh\", {\"-ilc\", \"env\"}, 10);", "zsh"),
            "a process's program": ("process->setProgram(\"gnome-screenshot\");", "gnome-screenshot"),
            "a tool of the helper": ("struct Tools { ToolPath tar{\"/bin/tar\"}; };\nrunTool(tools.tar, {}, false);", "tar"),
            "the first word of a fixed shell text": ("runner(\"/bin/sh\", {\"-c\", \"lsblk -J 2>/dev/null\"}, 5);", "lsblk"),
            "QProcess::startDetached": ("QProcess::startDetached(\"frobnicate\", {\"--now\"});", "frobnicate"),
            "a QProcess started with its program": ("QProcess process;\nprocess.start(\"zapper\", {\"-q\"});", "zapper"),
            "a QProcess pointer started": ("auto* p = new QProcess;\np->start(QStringLiteral(\"zapper\"), {});", "zapper"),
            "execlp": ("::execlp(\"frobnicate\", \"frobnicate\", \"-x\", nullptr);", "frobnicate"),
            "execv with a constant": ("constexpr const char* kFrob = \"/usr/bin/frob\";\nexecv(kFrob, argv);", "frob"),
            "posix_spawnp's program": ("posix_spawnp(&pid, \"zapper\", nullptr, nullptr, argv, environ);", "zapper"),
            "the C library's system()": ("std::system(\"frobnicate --all >/dev/null\");", "frobnicate"),
            "system() without std": ("if (::system(\"zapper -q\") != 0) return;", "zapper"),
            "Qt's lookup over a braced list": (
                "for (const char* tool : {\"gsettings\", \"frobnicate\"})\n"
                "    if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return true;",
                "frobnicate"),
            "Qt's lookup of a literal": ("QStandardPaths::findExecutable(QStringLiteral(\"zapper\"));", "zapper"),
            "an address Qt opens": ("QDesktopServices::openUrl(url);", "xdg-open"),
        }
        for name, (code, program) in cases.items():
            with self.subTest(name):
                status, errors = Tree({"feature/Planted.cpp": code}).check()
                self.assertEqual(status, 1, name)
                self.assertIn("runs " + program + ",", errors)
                self.assertIn("src/feature/Planted.cpp:", errors)

    def test_start_forms_of_listed_programs_and_lookalikes_pass(self):
        code = """
            void f() {
                QProcess::startDetached("gsettings", {"set"});
                process.start("pkexec", {});
                ::execlp("sh", "sh", "-c", "exit 0", nullptr);
                std::system("gsettings get a b");
                timer.start(250);
                const ProcessTable& table = ProcessTable::system();
                const std::string volumes = system("/Volumes");
            }
        """
        status, errors = Tree({"feature/Forms.cpp": code}).check()
        self.assertEqual(status, 0, errors)

    def test_an_address_opened_with_its_opener_listed_passes(self):
        code = """
            bool open(const QUrl& url) {
                for (const char* tool : {"xdg-open"})
                    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
                return QDesktopServices::openUrl(url);
            }
        """
        table = TABLE.replace('{"sh", "dash"},', '{"sh", "dash"},\n{"xdg-open", "xdg-utils"},')
        status, errors = Tree({"platform/qt/Opener.cpp": code}, table=table).check()
        self.assertEqual(status, 0, errors)

    def test_a_commented_out_call_is_not_a_run(self):
        status, errors = Tree({"feature/Quiet.cpp": "/* runner(\"ghost\", {}, 1); */\n// runCommand(\"ghost\", {});\n"}).check()
        self.assertEqual(status, 0, errors)

    def test_every_entry_names_its_package(self):
        status, errors = Tree({}, table=TABLE.replace('"libglib2.0-bin"', '""')).check()
        self.assertEqual(status, 1)
        self.assertIn("gsettings names no package", errors)
        status, errors = Tree({}, table=TABLE.replace('{"pkexec", "pkexec"},', '{"pkexec", "pkexec"},{"pkexec", "pkexec"},')).check()
        self.assertEqual(status, 1)
        self.assertIn("pkexec is listed twice", errors)


if __name__ == "__main__":
    unittest.main()
