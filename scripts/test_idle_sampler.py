#!/usr/bin/env python3
"""The idle bench's sampler counts what a program's descendants spend and what its memory does.

A stand-in program starts a child, which starts a grandchild that burns CPU
and stays alive past the window, while another child burns CPU and is
reaped; then the program itself takes 40 MB more and touches it, then maps
24 MB of a file and reads it. The sampler must count both children's CPU
(each reports what it burned, by its own clock) once, see the RSS rise, and
put the first rise in the program's own memory and the second in its mapped
files.
"""
import os
import subprocess
import tempfile
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import idle_sampler  # noqa: E402

# Each process says what it has spent by its own clock, with its name.
BURN = "import time\nwhile time.process_time() < {seconds}: pass\nprint('{name}', time.process_time(), flush=True)\n"

STAND_IN = f"""
import subprocess, sys, time
burn = {BURN!r}
# A child that keeps a burning grandchild alive until stdin closes.
keeper = subprocess.Popen([sys.executable, "-c",
    "import subprocess, sys, time\\n"
    "g = subprocess.Popen([sys.executable, '-c', " + repr(burn.format(seconds=0.4, name='grandchild') + "import sys\\nsys.stdin.read()\\n") + "],"
    " stdin=subprocess.PIPE, stdout=sys.stdout)\\n"
    "print('keeper', time.process_time(), flush=True)\\n"
    "sys.stdin.read()\\n"
    "g.stdin.close(); g.wait()\\n"], stdin=subprocess.PIPE)
# A child that burns and is reaped.
reaped = subprocess.run([sys.executable, "-c", burn.format(seconds=0.3, name='reaped')], capture_output=True, text=True)
print(reaped.stdout.strip(), flush=True)
sys.stdin.readline()  # the sampler has seen the CPU: now the memory
block = bytearray(40 * 1024 * 1024)
for at in range(0, len(block), 4096):
    block[at] = 1
print('root', time.process_time(), flush=True)
sys.stdin.readline()  # and the mapped file
import mmap
with open(sys.argv[1], "rb") as f:
    mapped = mmap.mmap(f.fileno(), 0, prot=mmap.PROT_READ)
total = sum(mapped[at] for at in range(0, len(mapped), 4096))
print('mapped', time.process_time(), flush=True)
sys.stdin.readline()
keeper.stdin.close(); keeper.wait()
"""


def spent(lines, until):
    """Each process's last word on what it spent, read until `until` has spoken."""
    said = {}
    while until not in said:
        name, seconds = lines.readline().split()
        said[name] = float(seconds)
    return said


class SamplerTest(unittest.TestCase):
    def test_counts_live_and_reaped_descendants_once_and_an_rss_rise(self):
        mapped = tempfile.NamedTemporaryFile(prefix="vantry-fixture-sampler-")
        self.addCleanup(mapped.close)
        mapped.write(os.urandom(24 * 1024 * 1024))
        mapped.flush()
        program = subprocess.Popen([sys.executable, "-c", STAND_IN, mapped.name], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True)
        try:
            sampler = idle_sampler.TreeSampler(program.pid, rss_every=0.0)
            sampler.sample()
            said = spent(program.stdout, "reaped")
            said.update(spent(program.stdout, "grandchild") if "grandchild" not in said else {})
            sampler.sample()
            program.stdin.write("\n")
            program.stdin.flush()
            said.update(spent(program.stdout, "root"))
            sampler.sample()
            program.stdin.write("\n")
            program.stdin.flush()
            spent(program.stdout, "mapped")
            sampler.sample()
            # The 40 MB taken is the program's own; the file read through a
            # mapping is mapped file pages, which the machine may take back.
            (_, anon_0, file_0), (_, anon_1, file_1), (_, anon_2, file_2) = sampler.parts[-3:]
            self.assertGreater(anon_1 - anon_0, 35, sampler.parts)
            self.assertLess(abs(file_1 - file_0), 5, sampler.parts)
            self.assertGreater(file_2 - file_1, 20, sampler.parts)
            self.assertLess(abs(anon_2 - anon_1), 5, sampler.parts)
            anon_spread, file_spread = sampler.rss_spreads()
            self.assertGreater(anon_spread, 35, sampler.parts)
            self.assertGreater(file_spread, 20, sampler.parts)
            self.assertEqual(set(said), {"keeper", "grandchild", "reaped", "root"})
            # All four, once: the live grandchild and the keeper, the reaped
            # child and the program itself (from its start, as the first
            # sample came after it had begun: the upper side is what counts).
            counted = sampler.cpu[-1][1]
            self.assertLess(abs(counted - sum(said.values())), 0.15, (counted, said))
            self.assertGreater(sampler.cpu[-1][1] - sampler.cpu[0][1], said["grandchild"] + said["reaped"] - 0.15)
            median, most, spread = sampler.rss_figures()
            self.assertGreater(spread, 55, sampler.rss)
            self.assertEqual(most, sampler.rss[-1][1])
            self.assertLess(median, most)
            # The grandchild still lives: its time is counted while it does.
            self.assertTrue(idle_sampler.descendants(program.pid))
        finally:
            program.stdin.close()
            program.wait(10)
            program.stdout.close()

    def test_windows_cut_the_samples_into_equal_lengths(self):
        sampler = idle_sampler.TreeSampler(os.getpid())
        # 1 s of CPU in the first 20 s window, 3 s in the second, a partial third left out.
        sampler.cpu = [(0.0, 10.0), (10.0, 10.5), (20.0, 11.0), (40.0, 14.0), (50.0, 20.0)]
        self.assertEqual(sampler.windows(20), [5.0, 15.0])
        self.assertAlmostEqual(sampler.total_percent(), 20.0)
        # Ending a moment short of a window's end, as the bench's last sample does, still gives it.
        sampler.cpu = [(0.0, 10.0), (20.0, 11.0), (39.95, 14.0)]
        self.assertEqual(sampler.windows(20), [5.0, 15.0])


class MemoryStallTest(unittest.TestCase):
    def test_reads_the_machines_memory_stall_or_says_it_has_none(self):
        folder = tempfile.mkdtemp(prefix="vantry-fixture-psi-")
        self.addCleanup(lambda: __import__("shutil").rmtree(folder))
        cases = [
            ("some avg10=0.01 avg60=2.54 avg300=4.40 total=33073023\n"
             "full avg10=0.00 avg60=1.42 avg300=2.45 total=19667740\n", 33.073023),
            ("full avg10=0.00 avg60=0.00 avg300=0.00 total=5\nsome avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 0.0),
            ("some avg10=0.01 avg60=2.54\n", None),  # cut short
            ("", None),
        ]
        for index, (text, seconds) in enumerate(cases):
            path = os.path.join(folder, str(index))
            with open(path, "w") as f:
                f.write(text)
            self.assertEqual(idle_sampler.memory_stall_seconds(path), seconds, text)
        self.assertIsNone(idle_sampler.memory_stall_seconds(os.path.join(folder, "absent")))

    def test_the_stall_share_is_over_the_sampled_time(self):
        sampler = idle_sampler.TreeSampler(os.getpid())
        self.assertIsNone(sampler.memory_stall_percent())
        sampler.stall = [(10.0, 100.0), (30.0, 101.0), (50.0, 104.0)]
        self.assertAlmostEqual(sampler.memory_stall_percent(), 10.0)


if __name__ == "__main__":
    unittest.main()
