#!/usr/bin/env python3
"""The lanes runner's rules, held to written ctest listings, gtest reports,
logs and records of what a test opened."""
import fnmatch
import json
import os
import random
import shutil
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lane_plan  # noqa: E402
import program_lanes  # noqa: E402


def gtest(program, name, labels=None):
    properties = [{"name": "ENVIRONMENT", "value": ["QT_QPA_PLATFORM=offscreen"]}]
    if labels:
        properties.append({"name": "LABELS", "value": labels})
    return {"name": name, "command": [program, f"--gtest_filter={name}", "--gtest_also_run_disabled_tests"],
            "properties": properties}


LISTING = {"tests": [
    gtest("/b/test_apps", "ScanTest.ReadsEntries"),
    gtest("/b/test_apps", "ScanTest.ReadsTheMachine", ["live"]),
    gtest("/b/test_disk", "DiskTest.Measures"),
    {"name": "layers", "command": ["/usr/bin/python3", "check_layers.py"], "properties": []},
    {"name": "live", "command": ["/b/vantry_live_check", "--app", "/b/vantry"], "properties": [
        {"name": "LABELS", "value": ["live"]}]},
]}


class ListingTest(unittest.TestCase):
    def test_only_gtest_programs_are_lanes_programs_and_live_tests_are_set_apart(self):
        programs = program_lanes.programs_of(LISTING)
        self.assertEqual(sorted(programs), ["/b/test_apps", "/b/test_disk"])
        self.assertEqual(programs["/b/test_apps"]["tests"], ["ScanTest.ReadsEntries", "ScanTest.ReadsTheMachine"])
        self.assertEqual(programs["/b/test_apps"]["live"], {"ScanTest.ReadsTheMachine": "ScanTest.ReadsTheMachine"})
        self.assertEqual(programs["/b/test_disk"]["env"], {"QT_QPA_PLATFORM": "offscreen"})

    def test_a_live_test_is_named_with_its_reason_and_one_without_or_unknown_fails(self):
        programs = program_lanes.programs_of(LISTING)
        cases = [
            ({"ScanTest.ReadsTheMachine": "reads this machine's dpkg lists"},
             ["left out (live): ScanTest.ReadsTheMachine in test_apps: reads this machine's dpkg lists"], 0),
            ({}, [], 1),
            ({"ScanTest.ReadsTheMachine": "why", "GoneTest.Renamed": "why"}, None, 1),
        ]
        for reasons, lines, problems in cases:
            with self.subTest(reasons=reasons):
                found, wrong = program_lanes.exclusions(programs, reasons)
                if lines is not None:
                    self.assertEqual(found, lines)
                self.assertEqual(len(wrong), problems, wrong)

    def test_a_reason_of_a_program_not_named_is_not_stale(self):
        every = program_lanes.programs_of(LISTING)
        named = {"/b/test_disk": every["/b/test_disk"]}
        reasons = {"ScanTest.ReadsTheMachine": "reads this machine's dpkg lists"}
        self.assertEqual(program_lanes.exclusions(named, reasons, every), ([], []))
        found, wrong = program_lanes.exclusions(named, {**reasons, "GoneTest.Renamed": "why"}, every)
        self.assertEqual(len(wrong), 1, wrong)

    def test_the_table_reads_names_and_reasons_and_skips_comments(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as table:
            table.write("# a comment | with a bar\n\n  Suite.Name | it reads the display | really\nno bar here\n")
        try:
            self.assertEqual(program_lanes.live_reasons(table.name), {"Suite.Name": "it reads the display | really"})
        finally:
            os.remove(table.name)


class JudgingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.report = os.path.join(self.folder, "report.json")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write_report(self, cases):
        suites = {}
        for name, failure in cases:
            suite, _, case = name.partition(".")
            entry = {"name": case, "status": "RUN", "result": "COMPLETED"}
            if failure:
                entry["failures"] = [{"failure": failure, "type": ""}]
            suites.setdefault(suite, []).append(entry)
        with open(self.report, "w", encoding="utf-8") as out:
            json.dump({"testsuites": [{"name": s, "testsuite": c} for s, c in suites.items()]}, out)

    def test_each_failed_test_is_named_with_its_place_and_words(self):
        self.write_report([("A.Passes", None), ("A.Fails", "/src/a.cpp:12\nValue of: x\n  Actual: 1"), ("B.Ok", None)])
        found = program_lanes.failures_of("shuffled", "/b/test_a", self.report, "", 1)
        self.assertEqual(found, ["shuffled: A.Fails failed: /src/a.cpp:12 Value of: x"])

    def test_a_program_that_ends_without_its_report_names_the_test_it_was_in(self):
        log = ("[ RUN      ] A.First\n[       OK ] A.First (1 ms)\n[ RUN      ] A.Second\nSegmentation fault\n")
        cases = [(log, -11, "shuffled: test_a ended (signal 11) in A.Second without its report"),
                 ("[ RUN      ] A.First\n[       OK ] A.First (1 ms)\n", 134,
                  "shuffled: test_a ended (signal 6) without its report"),
                 ("", None, "shuffled: test_a ended (timed out) without its report")]
        for text, status, expected in cases:
            with self.subTest(status=status):
                self.assertEqual(program_lanes.failures_of("shuffled", "/b/test_a", self.report, text, status), [expected])

    def test_an_opened_place_fails_its_test_even_when_every_test_passed(self):
        self.write_report([("A.Reads", None)])
        reads_path = os.path.join(self.folder, "reads")
        lists = "".join(f"A.Lists\t/var/lib/dpkg/info/p{n}.list\tdpkg-query\n" for n in range(4))
        with open(reads_path, "w", encoding="utf-8") as out:
            out.write("A.Reads\t/var/lib/dpkg/status\ttest_a\n(before the first test)\t/etc/os-release\ttest_a\n"
                      "A.Reads\t/etc/xdg/autostart\tsh\n" + lists)
        reads = program_lanes.read_reads(reads_path)
        found = program_lanes.failures_of("hermetic", "/b/test_a", self.report, "", 0, reads)
        self.assertEqual(sorted(found), sorted([
            "hermetic: A.Reads opened this machine's /etc/xdg/autostart, /var/lib/dpkg/status "
            "(sh, test_a; tests/support/HostCover.h)",
            "hermetic: (before the first test) opened this machine's /etc/os-release (test_a; tests/support/HostCover.h)",
            "hermetic: A.Lists opened this machine's 4 files in /var/lib/dpkg/info (dpkg-query; tests/support/HostCover.h)",
        ]))

    def test_the_log_followed_as_it_grows_tells_the_test_running_and_since_when(self):
        job = program_lanes.Job("shuffled", "/b/test_a", {}, self.folder)
        os.makedirs(os.path.dirname(job.log), exist_ok=True)
        with open(job.log, "w", encoding="utf-8") as log:
            job.reader = open(job.log, encoding="utf-8")
            steps = [("[ RUN      ] A.First\n", 1.0, ("A.First", 1.0)),
                     ("some output\n[       OK ] A.First (3 ms)\n[ RUN      ] A.Sec", 2.0, (None, 1.0)),
                     ("ond\n", 3.0, ("A.Second", 3.0)),
                     ("[  FAILED  ] A.Second (1 ms)\n", 4.0, (None, 3.0))]
            for text, now, expected in steps:
                log.write(text)
                log.flush()
                with self.subTest(text=text):
                    self.assertEqual(job.follow(now), expected)
        job.close()

    def test_a_program_run_twice_over_names_what_failed_in_either_round(self):
        # A log as --gtest_repeat=2 prints it; the report holds the last round.
        log = ("\nRepeating all tests (iteration 1) . . .\n\n"
               "[ RUN      ] A.Cache\n[       OK ] A.Cache (0 ms)\n"
               "[ RUN      ] A.Order\n/src/a.cpp:40: Failure\nValue of: ordered\n  Actual: false\n"
               "[  FAILED  ] A.Order (2 ms)\n"
               "[ RUN      ] A.Both\n/src/a.cpp:50: Failure\nExpected: 1\n[  FAILED  ] A.Both (1 ms)\n"
               "[  FAILED  ] 2 tests, listed below:\n[  FAILED  ] A.Order\n[  FAILED  ] A.Both\n"
               "\nRepeating all tests (iteration 2) . . .\n\n"
               "[ RUN      ] A.Both\n/src/a.cpp:50: Failure\nExpected: 1\n[  FAILED  ] A.Both (1 ms)\n"
               "[ RUN      ] A.Cache\n/src/a.cpp:31: Failure\nExpected equality of these values:\n"
               "[  FAILED  ] A.Cache (0 ms)\n[ RUN      ] A.Order\n[       OK ] A.Order (1 ms)\n")
        self.assertEqual(program_lanes.round_failures(log), {
            "A.Order": {1: "/src/a.cpp:40: Failure Value of: ordered"},
            "A.Both": {1: "/src/a.cpp:50: Failure Expected: 1", 2: "/src/a.cpp:50: Failure Expected: 1"},
            "A.Cache": {2: "/src/a.cpp:31: Failure Expected equality of these values:"},
        })
        self.write_report([("A.Cache", "/src/a.cpp:31\nExpected equality"), ("A.Both", "/src/a.cpp:50\nExpected: 1"),
                           ("A.Order", None)])
        found = program_lanes.failures_of("shuffled", "/b/test_a", self.report, log, 1, None, 2)
        self.assertEqual(sorted(found), sorted([
            "shuffled: A.Cache failed (only in the last round: a state the first round left): "
            "/src/a.cpp:31 Expected equality",
            "shuffled: A.Both failed: /src/a.cpp:50 Expected: 1",
            "shuffled: A.Order failed in round 1 of 2: /src/a.cpp:40: Failure Value of: ordered",
        ]))
        # Run once, the report alone speaks.
        self.assertEqual(len(program_lanes.failures_of("shuffled", "/b/test_a", self.report, log, 1)), 2)

    def test_the_shuffled_lane_runs_a_program_its_rounds_over_and_the_hermetic_lane_once(self):
        entry = {"tests": ["A.B"], "live": {}, "env": {}, "timeout": 60.0}
        for lane, rounds, expected in [("shuffled", 2, ["--gtest_shuffle", "--gtest_random_seed=7", "--gtest_repeat=2"]),
                                       ("shuffled", 1, ["--gtest_shuffle", "--gtest_random_seed=7"])]:
            with self.subTest(rounds=rounds):
                job = program_lanes.Job(lane, "/b/test_a", {}, self.folder, rounds)
                command = program_lanes.command_of(job, entry, 7, "/b", False)
                self.assertEqual(command, ["/b/test_a", f"--gtest_output=json:{job.report}"] + expected)
        job = program_lanes.Job("hermetic", "/b/test_a", {}, self.folder)
        command = program_lanes.command_of(job, entry, 7, "/b", False)
        self.assertFalse(any(a.startswith(("--gtest_repeat", "--gtest_shuffle")) for a in command), command)

    def test_a_failing_status_with_no_failed_test_still_fails(self):
        self.write_report([("A.Passes", None)])
        self.assertEqual(program_lanes.failures_of("hermetic", "/b/test_a", self.report, "", 3),
                         ["hermetic: test_a ended (status 3) with no failed test"])


def filtered(positive, tests):
    """The tests GoogleTest runs under a filter of these positive patterns
    (`*` and `?` as in a shell; an empty filter runs none)."""
    return [t for t in tests if any(fnmatch.fnmatchcase(t, p) for p in positive.split(":") if p)]


class PlanTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_a_whole_run_leaves_out_live_and_disabled_tests(self):
        entry = {"tests": ["A.Runs", "A.DISABLED_Waits", "DISABLED_B.Waits", "P/A.Runs/0", "P/DISABLED_A.Waits/0",
                           "A.ReadsTheMachine", "A.NotDISABLED_"], "live": {"A.ReadsTheMachine": "A.ReadsTheMachine"}}
        self.assertEqual(lane_plan.runnable(entry), ["A.Runs", "P/A.Runs/0", "A.NotDISABLED_"])

    def test_the_cost_data_ctest_keeps_gives_each_tests_seconds_and_stops_at_the_failed_ones(self):
        os.makedirs(os.path.join(self.folder, "Testing", "Temporary"))
        path = os.path.join(self.folder, "Testing", "Temporary", "CTestCostData.txt")
        generator = random.Random(11)
        for case in range(200):
            # ctest's names of parameterised tests carry their parameter's words.
            written, lines = {}, []
            for n in range(generator.randint(0, 12)):
                name = generator.choice(["A.T{n}", "fit.P/A.T/{n}", "P/A.T/{n}  # GetParam() = settings 4MiB",
                                         "P/A.T/{n}  # GetParam() = (1, \"a b\")"]).format(n=n)
                written[name] = round(generator.uniform(0, 400), generator.randint(0, 6))
                lines.append(f"{name} {generator.randint(0, 9)} {written[name]}")
            lines.insert(generator.randint(0, len(lines)), "broken line")
            failed = [f"F.Failed{n}  # GetParam() = x 1 2" for n in range(generator.randint(0, 3))]
            with open(path, "w", encoding="utf-8") as out:
                out.write("\n".join(lines + ["---"] + failed) + "\n")
            with self.subTest(case=case, lines=lines):
                self.assertEqual(lane_plan.ctest_costs(self.folder), written)
        self.assertEqual(lane_plan.ctest_costs(os.path.join(self.folder, "none")), {})

    def test_a_jobs_seconds_come_as_last_time_else_from_ctests_costs_else_from_its_count_of_tests(self):
        tests = [f"A.T{n}" for n in range(4)]
        entry = {"tests": tests + ["A.Live"], "live": {"A.Live": "A.Live"}, "names": {t: "c." + t for t in tests}}
        costs = {"c.A.T0": 1.0, "c.A.T1": 1.5, "c.A.T2": 2.0, "c.A.T3": 3.5}
        cases = [
            # (what, recorded rounds, ctest's costs, rounds, seconds)
            ("recorded, one round", {"shuffled:test_a": 30.0}, costs, 2, 60.0),
            ("ctest's costs less the process start each paid", {}, costs, 2, 10.0),
            ("half the costs known, scaled to the rest", {}, {"c.A.T0": 1.0, "c.A.T1": 2.0}, 1, 3.0),
            ("too few costs known", {}, {"c.A.T0": 1.0}, 1, 1.0),
            ("nothing known", {}, {}, 2, 2.0),
        ]
        for what, timings, known, rounds, seconds in cases:
            with self.subTest(what):
                self.assertAlmostEqual(lane_plan.expected_seconds("shuffled", "/b/test_a", entry, timings, known,
                                                                  rounds), seconds)

    def test_a_long_program_is_split_only_as_far_as_the_lanes_end_needs(self):
        generator = random.Random(43)
        for case in range(500):
            jobs = generator.randint(1, 20)
            expected, caps = {}, {}
            for n in range(generator.randint(1, 30)):
                seconds = generator.choice([0.5, 5.0, 40.0]) * generator.uniform(0.2, 30.0)
                if generator.random() < 0.5:
                    expected["shuffled", n] = seconds
                    caps["shuffled", n] = generator.randint(1, 40)
                else:
                    expected["hermetic", n] = seconds
            counts = lane_plan.shard_counts(expected, caps, jobs)
            # What no lane can end before: its share of the work, the longest
            # job that cannot be split, a minute.
            bound = max([sum(expected.values()) / jobs, lane_plan.FLOOR] +
                        [s for k, s in expected.items() if caps.get(k, 1) == 1])
            with self.subTest(case=case, jobs=jobs, expected=expected, caps=caps):
                self.assertEqual(set(counts), set(expected))
                for key, count in counts.items():
                    most = min(caps.get(key, 1), jobs)
                    self.assertTrue(1 <= count <= most, (key, count))
                    if count < most:
                        self.assertLessEqual(expected[key] / count, bound * (1 + 1e-9), key)
                    if count > 1:
                        self.assertGreater(expected[key] / (count - 1), bound, key)

    def flags_of(self, job):
        job.write_flags()
        with open(job.flags, encoding="utf-8") as text:
            return text.read()

    def test_the_jobs_start_the_longest_first_and_a_shard_is_a_process_of_its_own(self):
        tests = [f"A.T{n}" for n in range(6)]
        programs = {f"/b/test_{name}": {"tests": tests, "live": {}, "env": {"QT_QPA_PLATFORM": "offscreen"},
                                        "timeout": 60.0, "names": {t: t for t in tests}}
                    for name in ("long", "mid", "short")}
        timings = {"shuffled:test_long": 150.0, "shuffled:test_mid": 40.0, "shuffled:test_short": 1.0,
                   "hermetic:test_long": 200.0, "hermetic:test_mid": 70.0, "hermetic:test_short": 2.0}
        # Alone less the half second each process start took: 0, 6, 3, 2, 2 and 1 s.
        os.makedirs(os.path.join(self.folder, "Testing", "Temporary"))
        with open(os.path.join(self.folder, "Testing", "Temporary", "CTestCostData.txt"), "w") as out:
            out.write("".join(f"A.T{n} 1 {s}\n" for n, s in enumerate([0.5, 6.5, 3.5, 2.5, 2.5, 1.5])))
        os.environ["GTEST_TOTAL_SHARDS"], os.environ["GTEST_SHARD_INDEX"] = "9", "8"
        try:
            planned = program_lanes.planned_jobs(self.folder, ["shuffled", "hermetic"], programs, 4, 7, False, 2,
                                                 timings)
        finally:
            del os.environ["GTEST_TOTAL_SHARDS"], os.environ["GTEST_SHARD_INDEX"]
        # 654 s over 4 jobs is 164 s each: test_long in two shards in either lane, dealt 6+1+0 and 3+2+2
        # (every other test would give 5 and 9), the rest whole.
        self.assertEqual([(j.lane, j.name, round(j.expected, 6)) for j in planned], [
            ("shuffled", "test_long (shard 1 of 2)", 150.0), ("shuffled", "test_long (shard 2 of 2)", 150.0),
            ("hermetic", "test_long (shard 1 of 2)", 100.0), ("hermetic", "test_long (shard 2 of 2)", 100.0),
            ("shuffled", "test_mid", 80.0), ("hermetic", "test_mid", 70.0),
            ("shuffled", "test_short", 2.0), ("hermetic", "test_short", 2.0)])
        for job in planned[:4]:
            self.assertIn(f"--gtest_flagfile={job.flags}", job.command)
        self.assertEqual([self.flags_of(j) for j in planned[:4]], 2 * ["--gtest_filter=A.T0:A.T1:A.T5\n",
                                                                     "--gtest_filter=A.T2:A.T3:A.T4\n"])
        self.assertFalse(any(a.startswith("--gtest_flagfile") for j in planned[4:] for a in j.command))
        self.assertEqual({(j.env.get("GTEST_TOTAL_SHARDS"), j.env.get("GTEST_SHARD_INDEX")) for j in planned},
                         {(None, None)})
        files = [f for j in planned for f in (j.log, j.report, j.flags, j.scratch, j.reads)]
        self.assertEqual(len(set(files)), len(files))
        for job in planned:
            with self.subTest(job=job.name, lane=job.lane):
                self.assertEqual(job.env["QT_QPA_PLATFORM"], "offscreen")
                if job.lane == "shuffled":
                    self.assertIn("--gtest_repeat=2", job.command)
                    self.assertIn("--gtest_random_seed=7", job.command)
                else:
                    runner = job.command[:job.command.index("--")]
                    self.assertEqual(runner[:3], [os.path.join(self.folder, "vantry_hermetic_run"), "--scratch", job.scratch])
        self.assertEqual(planned[0].again(), f"/b/test_long --gtest_flagfile={planned[0].flags} "
                                             "--gtest_shuffle --gtest_random_seed=7 --gtest_repeat=2")
        programs["/b/test_long"]["live"] = {"A.T1": "A.T1", "A.T0": "A.T0"}
        # The shuffled lane alone: 382 s over 4 jobs, test_long's 300 s in shards of up to 96 s, each one
        # of the four tests it runs; whole, a program leaves its live tests out.
        planned = program_lanes.planned_jobs(self.folder, ["shuffled"], programs, 4, 7, False, 2, timings)
        self.assertEqual(sorted(self.flags_of(j) for j in planned if j.program == "/b/test_long"),
                         [f"--gtest_filter=A.T{n}\n" for n in range(2, 6)])
        # Once the lanes ran it, a program's tests are dealt by the seconds its reports give them.
        os.makedirs(os.path.join(self.folder, "lanes", "shuffled"), exist_ok=True)
        with open(os.path.join(self.folder, "lanes", "shuffled", "test_long.2-of-4.json"), "w") as out:
            json.dump({"testsuites": [{"name": "A", "testsuite": [
                {"name": f"T{n}", "status": "RUN", "time": f"{s}s"} for n, s in [(2, 9.0), (3, 1.0), (4, 1.5), (5, 2.0)]]}]},
                out)
        planned = program_lanes.planned_jobs(self.folder, ["shuffled"], programs, 2, 7, False, 2, timings)
        self.assertEqual(sorted(self.flags_of(j) for j in planned if j.program == "/b/test_long"),
                         ["--gtest_filter=A.T2\n", "--gtest_filter=A.T3:A.T4:A.T5\n"])
        programs["/b/test_short"]["live"] = {"A.T1": "A.T1", "A.T0": "A.T0"}
        planned = program_lanes.planned_jobs(self.folder, ["hermetic"], programs, 4, 7, False, 2, timings)
        self.assertEqual([j.command[j.command.index("--"):] for j in planned if j.program == "/b/test_short"],
                         [["--", "/b/test_short", f"--gtest_output=json:{planned[-1].report}", "--gtest_filter=-A.T0:A.T1"]])

    def test_a_programs_tests_are_dealt_each_into_one_shard_and_no_shard_takes_more_than_its_share(self):
        generator = random.Random(29)
        for case in range(400):
            names = {f"S{generator.randint(0, 4)}.T{n}" for n in range(generator.randint(1, 50))}
            if generator.random() < 0.3:
                names |= {f"P/S.T/{n}" for n in range(generator.randint(1, 9))}
            seconds = {t: generator.choice([0.0, 0.01, 1.0, 30.0]) * generator.random() for t in names}
            count = generator.randint(1, 12)
            shards = lane_plan.deal(seconds, count)
            with self.subTest(case=case, count=count, seconds=seconds):
                self.assertEqual(len(shards), min(count, len(names)))
                # Each test matched by exactly one shard's filter, as GoogleTest reads a filter.
                ran = [filtered(":".join(tests), sorted(names)) for tests in shards]
                self.assertEqual(lane_plan.coverage_problems("test", names, ran), [])
                self.assertEqual(sorted(t for tests in shards for t in tests), sorted(names))
                self.assertTrue(all(shards), shards)
                # The even share, give or take the longest test.
                share = sum(seconds.values()) / len(shards) + max(seconds.values())
                for tests in shards:
                    self.assertLessEqual(sum(seconds[t] for t in tests), share * (1 + 1e-9) + 1e-12)
        # A name a filter would read as a pattern or a list is never cut apart.
        for odd in ["A.T*", "A.T?", "A-B.T", "A.T:x"]:
            with self.subTest(odd=odd):
                self.assertEqual(lane_plan.deal({"A.T1": 1.0, "A.T2": 2.0, odd: 3.0}, 3), [sorted(["A.T1", "A.T2", odd])])

    def test_every_planned_shard_names_its_tests_and_together_the_runnable_ones_once(self):
        generator = random.Random(31)
        os.makedirs(os.path.join(self.folder, "Testing", "Temporary"))
        for case in range(60):
            programs, timings, costs, plain = {}, {}, [], {}
            for p in range(generator.randint(1, 6)):
                program = f"/b/test_{p}"
                tests, live = [], {}
                for n in range(generator.randint(1, 40)):
                    kind = generator.choices(["plain", "live", "disabled"], [8, 1, 1])[0]
                    name = {"plain": f"S.T{n}", "live": f"S.Live{n}", "disabled": f"S.DISABLED_T{n}"}[kind]
                    tests.append(name)
                    if kind == "live":
                        live[name] = name
                    if kind == "plain":
                        plain.setdefault(program, set()).add(name)
                    if generator.random() < 0.7:
                        costs.append(f"{name}  # GetParam() = {p} x 1 {generator.uniform(0.02, 40):.3f}")
                programs[program] = {"tests": tests, "live": live, "env": {}, "timeout": 60.0,
                                     "names": {t: f"{t}  # GetParam() = {p} x" for t in tests}}
                for lane in ("shuffled", "hermetic"):
                    if generator.random() < 0.7:
                        timings[f"{lane}:test_{p}"] = generator.uniform(0.1, 300)
            with open(os.path.join(self.folder, "Testing", "Temporary", "CTestCostData.txt"), "w") as out:
                out.write("\n".join(costs) + "\n")
            jobs = generator.randint(1, 16)
            planned = program_lanes.planned_jobs(self.folder, ["shuffled", "hermetic"], programs, jobs, 5, False, 2,
                                                 timings)
            with self.subTest(case=case, jobs=jobs):
                for (lane, program), shards in program_lanes.by_program(planned).items():
                    if len(shards) == 1:
                        self.assertFalse(any(a.startswith("--gtest_flagfile") for a in shards[0].command))
                        continue
                    ran = []
                    for job in shards:
                        self.assertIn(f"--gtest_flagfile={job.flags}", job.command)
                        flags = self.flags_of(job)
                        self.assertTrue(flags.startswith("--gtest_filter=") and flags.endswith("\n"), flags)
                        # GoogleTest never runs a disabled test unless told to.
                        ran.append(filtered(flags[len("--gtest_filter="):-1],
                                            [t for t in programs[program]["tests"] if ".DISABLED_" not in t]))
                    self.assertEqual(lane_plan.coverage_problems("test", plain.get(program, set()), ran), [])
                    self.assertLessEqual(len(shards), min(jobs, len(plain[program])))

    def test_every_test_runs_in_exactly_one_shard_or_the_lane_names_it(self):
        generator = random.Random(7)
        for case in range(300):
            expected = [f"S{generator.randint(0, 5)}.T{n}" for n in range(generator.randint(1, 60))]
            count = generator.randint(1, 8)
            shards = [[] for _ in range(count)]
            dropped, twice, extra = set(), set(), {f"X.Other{n}" for n in range(generator.choice([0, 0, 2]))}
            for test in expected:
                fault = generator.random()
                if fault < 0.05:
                    dropped.add(test)
                    continue
                places = generator.sample(range(count), 2 if fault < 0.1 and count > 1 else 1)
                if len(places) == 2:
                    twice.add(test)
                for place in places:
                    shards[place].append(test)
            for test in extra:
                shards[generator.randrange(count)].append(test)
            for tests in shards:
                generator.shuffle(tests)
            wanted = sorted([f"{t} of test_a ran in no shard of {count}" for t in dropped] +
                            [f"{t} of test_a ran in 2 shards of {count}" for t in twice]) + \
                sorted(f"{t} ran in test_a's shards, not among the tests the lane runs" for t in extra)
            with self.subTest(case=case):
                self.assertEqual(lane_plan.coverage_problems("test_a", expected, shards), wanted)

    def test_a_tests_seconds_are_as_the_newest_report_that_ran_it_took_it(self):
        generator = random.Random(37)
        for case in range(100):
            reports, newest = [], {}
            for n in range(generator.randint(0, 5)):
                path = os.path.join(self.folder, f"test_a.{n}.json")
                suites = {}
                for test in generator.sample([f"S{s}.T{t}" for s in range(3) for t in range(8)], generator.randint(0, 12)):
                    suite, _, name = test.partition(".")
                    ran = generator.random() < 0.8
                    seconds = round(generator.uniform(0, 50), 3)
                    suites.setdefault(suite, []).append({"name": name, "status": "RUN" if ran else "NOTRUN",
                                                         "time": f"{seconds}s"})
                    if ran:
                        newest[test] = seconds
                with open(path, "w", encoding="utf-8") as out:
                    json.dump({"testsuites": [{"name": k, "testsuite": v} for k, v in suites.items()]}, out)
                # Written in this order, a second apart.
                os.utime(path, (1000.0 + case * 10 + n, 1000.0 + case * 10 + n))
                reports.append(path)
            generator.shuffle(reports)
            if generator.random() < 0.3:
                broken = os.path.join(self.folder, "broken.json")
                with open(broken, "w", encoding="utf-8") as out:
                    out.write("{ not json")
                reports.append(broken)
            with self.subTest(case=case):
                self.assertEqual(lane_plan.reported_seconds(reports + [os.path.join(self.folder, "none.json")]), newest)
        entry = {"tests": ["A.T0", "A.T1", "A.T2", "A.Live"], "live": {"A.Live": "A.Live"}, "names": {}}
        # A program the last lanes ran takes their seconds, a test new since the mean of the others.
        self.assertEqual(lane_plan.test_seconds(entry, {}, {"A.T0": 3.0, "A.T1": 5.0, "B.Gone": 9.0}),
                         {"A.T0": 3.0, "A.T1": 5.0, "A.T2": 4.0})

    def test_a_report_names_the_tests_that_ran_in_it(self):
        report = os.path.join(self.folder, "report.json")
        with open(report, "w", encoding="utf-8") as out:
            json.dump({"testsuites": [
                {"name": "A", "testsuite": [{"name": "Ran", "status": "RUN", "result": "COMPLETED"},
                                            {"name": "DISABLED_Not", "status": "NOTRUN", "result": "SUPPRESSED"},
                                            {"name": "Skipped", "status": "RUN", "result": "SKIPPED"}]},
                {"name": "P/B", "testsuite": [{"name": "Ran/0", "status": "RUN", "result": "COMPLETED"}]}]}, out)
        self.assertEqual(lane_plan.reported_tests(report), ["A.Ran", "A.Skipped", "P/B.Ran/0"])
        self.assertIsNone(lane_plan.reported_tests(os.path.join(self.folder, "none.json")))

    def test_a_job_ended_gives_its_status_and_the_cpu_seconds_it_took(self):
        job = program_lanes.Job("shuffled", "/b/test_a", {}, self.folder)
        job.command = [sys.executable, "-c", "import sys\nsum(range(3000000))\nsys.exit(3)"]
        job.start(self.folder)
        while job.poll() is None:
            time.sleep(0.01)
        job.close()
        self.assertEqual(job.poll(), 3)
        self.assertGreater(job.cpu, 0.0)


if __name__ == "__main__":
    unittest.main()
