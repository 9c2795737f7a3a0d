#!/usr/bin/env python3
"""The frame rule of check_frames.py on recorded reports: a frame of ours
without its file and line, or outside the source tree, or a missing link of
the planted chain, is a fault; frames of other code are not."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_frames  # noqa: E402

PROBE = "tests/debuginfo/probe/CrashProbe.cpp"
PLATFORM = "src/platform/linux/ConcurrentPerform.cpp"

GDB_GOOD = f"""\
Program received signal SIGABRT, Aborted.
#0  __pthread_kill_implementation (threadid=<optimized out>, signo=signo@entry=6, no_tid=no_tid@entry=0) at ./nptl/pthread_kill.c:44
#1  0x00007ffff7a5af1f in __pthread_kill_internal (signo=6, threadid=<optimized out>) at ./nptl/pthread_kill.c:78
#2  0x00007ffff7a0b472 in raise () from /lib/x86_64-linux-gnu/libc.so.6
#3  0x0000555555555789 in vantry::(anonymous namespace)::failHere () at ../../{PROBE}:21
#4  0x00005555555557a2 in vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >)::{{lambda(unsigned long)#1}}::operator() (__closure=0x7fffffffe3b0) at ../../{PROBE}:27
#5  std::__invoke_impl<void, vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >)::{{lambda(unsigned long)#1}}&, unsigned long> (__f=...) at /usr/include/c++/12/bits/invoke.h:61
#6  0x00005555555558a0 in vantry::concurrentPerform(unsigned long, std::function<void (unsigned long)> const&)::{{lambda()#1}}::operator()() const (__closure=...) at /work/tree/{PLATFORM}:23
#7  vantry::concurrentPerform (count=count@entry=1, body=...) at /work/tree/{PLATFORM}:30
#8  0x00005555555559c0 in vantry::(anonymous namespace)::runProbe (kind=...) at ../../{PROBE}:26
#9  0x00005555555550b5 in main (argc=<optimized out>, argv=<optimized out>) at ../../{PROBE}:44
"""

SANITIZER_GOOD = f"""\
==1234==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010 at pc 0x5591d25dc513 bp 0x7ffc sp 0x7ffc
READ of size 4 at 0x602000000010 thread T0
    #0 0x5591d25dc513 in vantry::(anonymous namespace)::readFreed(int* const volatile&) ../../{PROBE}:17
    #1 0x5591d25dc28f in vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >)::{{lambda(unsigned long)#1}}::operator()(unsigned long) const ../../{PROBE}:30
    #2 0x5591d25dc300 in std::_Function_handler<void (unsigned long), vantry::X>::_M_invoke(std::_Any_data const&, unsigned long&&) /usr/include/c++/12/bits/std_function.h:290
    #3 0x5591d25dc350 in vantry::concurrentPerform(unsigned long, std::function<void (unsigned long)> const&) /work/tree/{PLATFORM}:30:9
    #4 0x5591d25dc380 in vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >) ../../{PROBE}:26
    #5 0x5591d25dc401 in main ../../{PROBE}:44
    #6 0x7f7fe2e45249 in __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58
    #7 0x5591d25dc140 in _start (/work/tree/build/vantry_crash_probe+0x1140)

0x602000000010 is located 0 bytes inside of 4-byte region [0x602000000010,0x602000000014)
freed by thread T0 here:
    #0 0x7f7fe30ba038 in operator delete(void*, unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:164
    #1 0x5591d25dc3e4 in vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >)::{{lambda(unsigned long)#1}}::operator()(unsigned long) const ../../{PROBE}:29
    #2 0x5591d25dc401 in main ../../{PROBE}:44

previously allocated by thread T0 here:
    #0 0x7f7fe30b9628 in operator new(unsigned long) ../../../../src/libsanitizer/asan/asan_new_delete.cpp:95
    #1 0x5591d25dc381 in vantry::(anonymous namespace)::runProbe(std::basic_string_view<char, std::char_traits<char> >)::{{lambda(unsigned long)#1}}::operator()(unsigned long) const ../../{PROBE}:28
    #2 0x5591d25dc401 in main ../../{PROBE}:44
    #3 0x7f7fe2e45249 (/lib/x86_64-linux-gnu/libc.so.6+0x271ca)

SUMMARY: AddressSanitizer: heap-use-after-free ../../{PROBE}:17 in vantry::(anonymous namespace)::readFreed(int* const volatile&)
"""


class FrameRule(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.source = Path(self.folder.name)
        for name in (PROBE, PLATFORM):
            (self.source / name).parent.mkdir(parents=True, exist_ok=True)
            (self.source / name).write_text("// recorded\n")

    def tearDown(self):
        self.folder.cleanup()

    def faults(self, mode, report):
        return check_frames.report_faults(mode, report, self.source, "/work/tree/build/vantry_crash_probe")

    def test_reports_with_every_frame_placed_pass(self):
        self.assertEqual(self.faults("gdb", GDB_GOOD), [])
        self.assertEqual(self.faults("sanitizer", SANITIZER_GOOD), [])

    def test_unqualified_names_of_line_tables_only_pass(self):
        # -g1 (the sanitizer preset) names functions without their scope.
        gdb = GDB_GOOD.replace("vantry::(anonymous namespace)::failHere", "failHere")
        gdb = gdb.replace("in vantry::(anonymous namespace)::runProbe (kind=...)", "in runProbe ()")
        sanitizer = SANITIZER_GOOD.replace("in vantry::(anonymous namespace)::readFreed(int* const volatile&)",
                                           "in readFreed")
        self.assertEqual(self.faults("gdb", gdb), [])
        self.assertEqual(self.faults("sanitizer", sanitizer), [])
        faults = self.faults("sanitizer", sanitizer.replace(f"readFreed ../../{PROBE}:17",
                                                            "readFreed (/work/tree/build/vantry_crash_probe+0x1513)"))
        self.assertIn("READ of size: no frame of readFreed", faults)
        self.assertTrue(any("no file and line" in fault and "readFreed" in fault for fault in faults), faults)

    def test_a_frame_of_ours_without_file_and_line_fails(self):
        cases = [
            ("gdb", GDB_GOOD.replace(f" at ../../{PROBE}:21", ""), "failHere"),
            ("gdb", GDB_GOOD.replace(f" at ../../{PROBE}:44", " from /work/tree/build/vantry_crash_probe"), "main"),
            ("gdb", GDB_GOOD.replace(f" at /work/tree/{PLATFORM}:30", ""), "concurrentPerform"),
            ("sanitizer", SANITIZER_GOOD.replace(f"readFreed(int* const volatile&) ../../{PROBE}:17",
                                                 "readFreed(int* const volatile&) (/work/tree/build/vantry_crash_probe+0x1513)"),
             "readFreed"),
            ("sanitizer", SANITIZER_GOOD.replace(f"in main ../../{PROBE}:44", "in main ../../" + PROBE), "main"),
            ("sanitizer", SANITIZER_GOOD.replace(f"const ../../{PROBE}:29", "const (/work/tree/build/p+0x3e4)"),
             "operator()"),
            # Lambdas as gdb and an unsymbolized sanitizer frame name them.
            ("gdb", GDB_GOOD.replace("#4  0x00005555555557a2 in vantry::(anonymous namespace)::runProbe"
                                     "(std::basic_string_view<char, std::char_traits<char> >)::{lambda(unsigned long)#1}::"
                                     f"operator() (__closure=0x7fffffffe3b0) at ../../{PROBE}:27",
                                     "#4  0x00005555555557a2 in operator() (__closure=0x7fffffffe3b0)"), "operator()"),
            ("sanitizer", SANITIZER_GOOD.replace("#2 0x5591d25dc401 in main ../../" + PROBE + ":44\n\nprevious",
                                                 "#2 0x5591d25dc401 in operator() "
                                                 "(/work/tree/build/vantry_crash_probe+0x401)\n\nprevious"),
             "operator()"),
        ]
        for mode, report, name in cases:
            with self.subTest(mode=mode, frame=name):
                faults = self.faults(mode, report)
                self.assertTrue(any("no file and line" in fault and name in fault for fault in faults), faults)

    def test_a_frame_of_ours_outside_the_source_tree_fails(self):
        for mode, report in [("gdb", GDB_GOOD.replace(f"../../{PROBE}:26", "/elsewhere/Other.cpp:26")),
                             ("sanitizer", SANITIZER_GOOD.replace(f"/work/tree/{PLATFORM}:30:9",
                                                                  "/work/tree/src/platform/Gone.cpp:30:9"))]:
            with self.subTest(mode=mode):
                faults = self.faults(mode, report)
                self.assertTrue(any("not a file of the source tree" in fault for fault in faults), faults)

    def test_frames_of_libraries_and_the_start_code_may_lack_lines(self):
        # The good reports hold such frames already (raise from the C
        # library, _start, a bare library address); one more of each kind.
        gdb = GDB_GOOD.replace(" at ./nptl/pthread_kill.c:78", " from /lib/x86_64-linux-gnu/libc.so.6")
        sanitizer = SANITIZER_GOOD.replace("__libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58",
                                           "__libc_start_call_main (/lib/x86_64-linux-gnu/libc.so.6+0x27249)")
        self.assertEqual(self.faults("gdb", gdb), [])
        self.assertEqual(self.faults("sanitizer", sanitizer), [])

    def test_a_frame_of_the_program_without_a_line_fails_whatever_its_name(self):
        # Inlined library code in the program has its line, too.
        faults = self.faults("gdb", GDB_GOOD.replace(" at /usr/include/c++/12/bits/invoke.h:61", ""))
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("std::__invoke_impl", faults[0])

    def test_a_frame_of_a_layer_library_without_a_line_fails_whatever_its_name(self):
        # With shared layers the platform's frames come from its library.
        library = "/work/tree/build/libvantry_platform.so"
        cases = [
            ("gdb", GDB_GOOD.replace(" at /usr/include/c++/12/bits/invoke.h:61", f" from {library}"),
             "std::__invoke_impl"),
            ("sanitizer", SANITIZER_GOOD.replace(" /usr/include/c++/12/bits/std_function.h:290",
                                                 f" ({library}+0x2300)"), "_M_invoke"),
        ]
        for mode, report, name in cases:
            with self.subTest(mode=mode):
                faults = self.faults(mode, report)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("no file and line", faults[0])
                self.assertIn(name, faults[0])
        # Another library's frame of the same kind is not ours.
        other = GDB_GOOD.replace(" at /usr/include/c++/12/bits/invoke.h:61",
                                 " from /usr/lib/x86_64-linux-gnu/libvantryish.so.1")
        self.assertEqual(self.faults("gdb", other), [])

    def test_a_missing_link_of_the_chain_fails(self):
        cases = [
            ("gdb", "\n".join(line for line in GDB_GOOD.splitlines() if "failHere" not in line), "no frame of failHere"),
            ("gdb", "", "no frame of main"),
            ("sanitizer", SANITIZER_GOOD.replace("freed by thread", "released by thread"),
             "no stack under \"freed by thread\""),
            ("sanitizer", SANITIZER_GOOD.replace("heap-use-after-free", "stack-use-after-return"),
             "the report names no heap-use-after-free"),
            ("sanitizer", "\n".join(line for line in SANITIZER_GOOD.splitlines() if "#3 " not in line),
             "READ of size: no frame of concurrentPerform"),
        ]
        for mode, report, fault in cases:
            with self.subTest(fault=fault):
                self.assertIn(fault, self.faults(mode, report))


if __name__ == "__main__":
    unittest.main()
