"""A copy of the real src/ for the tests that plant faults in it, made once
per test class and removed after it, and a check run quietly."""
import contextlib
import io
import os
import shutil
import tempfile
import unittest

REAL_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")


def run_quietly(main, arguments):
    """What a check's main returns, and the lines it printed."""
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(io.StringIO()):
        code = main(arguments)
    return code, printed.getvalue().splitlines()


class CopyOfSource(unittest.TestCase):
    prefix = "source-copy-"

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix=cls.prefix)
        cls.root = os.path.join(cls.folder, "src")
        shutil.copytree(REAL_SOURCE, cls.root, ignore=shutil.ignore_patterns("*.svg", "*.png", "*.qrc", "*.json"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)
