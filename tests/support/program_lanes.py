#!/usr/bin/env python3
"""Runs every test program whole, in the lanes beside ctest's one test per process.

  program_lanes.py --build DIR [--lane shuffled|hermetic|both] [--jobs N]
                   [--seed N] [--repeat N] [--timeout SECONDS] [PROGRAM ...]
  program_lanes.py --build DIR --plant PROGRAM

The shuffled lane runs each program whole in shuffled order (--gtest_shuffle;
the seed is printed, and --seed repeats it), so a test that passes only alone
or only after another fails there, and twice over in one process
(--gtest_repeat; --repeat 1 runs it once), so a test that passes only on a
process-wide cache or state it found fresh fails the second time round. The hermetic lane runs each program whole
in vantry_hermetic_run: this machine's desktop entries, packages, units and
homes covered by an odd machine's (tests/support/HostCover.h and
FixtureSystem.h); run as root, a test that opens a covered place fails,
named with what it opened. Both lanes run side by side, --jobs at a time,
the longest expected first; a long program of either lane runs as shards side
by side, each one whole run of the tests its filter names (shuffled its rounds
over, or in one hermetic cover), and every test of it in exactly one shard
(tests/support/lane_plan.py).
Each lane's summary names its programs' seconds, the longest first.

The programs are every GoogleTest program ctest knows, or those named. A test
ctest labels `live` is left out of both lanes and named with its reason,
from tests/support/live_tests.txt; a `live` test with no reason there, or a
reason for a test ctest does not know, fails the run.

--plant runs the hermetic lane over a program whose test reads dpkg's
status: it passes only when the lane fails that test, naming the file.
Exit: 0 when every lane passed, 1 when one failed, 77 when, not as root, a
lane could not be made here (or --plant without root): said, never silent.
"""
import argparse
import glob
import json
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time

import lane_plan

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
LIVE_TESTS = os.path.join(HERE, "live_tests.txt")
SKIP = 77
CANNOT = 125  # vantry_hermetic_run could not make the lane
RUN = "[ RUN      ] "
ENDS = ("[       OK ] ", "[  FAILED  ] ", "[  SKIPPED ] ")
REPEATING = re.compile(r"^Repeating all tests \(iteration (\d+)\)")
PLANTED_TEST = "HermeticPlant.ReadsThePackageDatabase"
PLANTED_READ = "/var/lib/dpkg/status"


def live_reasons(path=LIVE_TESTS):
    """{ctest name: reason} of the tests that cannot pass in the lanes."""
    reasons = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, bar, reason = line.partition("|")
            if bar:
                reasons[name.strip()] = reason.strip()
    return reasons


def programs_of(ctest):
    """{program: {"tests": [gtest name], "live": {gtest name: ctest name}, "env": {...}}} from ctest's JSON."""
    programs = {}
    for test in ctest.get("tests", []):
        command = test.get("command") or []
        filters = [a for a in command[1:] if a.startswith("--gtest_filter=")]
        if not command or not filters:
            continue
        gtest_name = filters[0][len("--gtest_filter="):]
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        entry = programs.setdefault(command[0], {"tests": [], "live": {}, "env": {}, "timeout": 0.0, "names": {}})
        entry["tests"].append(gtest_name)
        entry["names"][gtest_name] = test["name"]
        entry["timeout"] = max(entry["timeout"], float(properties.get("TIMEOUT", 0.0)))
        for pair in properties.get("ENVIRONMENT", []):
            key, _, value = pair.partition("=")
            entry["env"][key] = value
        if "live" in properties.get("LABELS", []):
            entry["live"][gtest_name] = test["name"]
    return programs


def exclusions(programs, reasons, every=None):
    """(lines naming each test left out with its reason, problems). A reason
    is stale only when no program ctest knows (`every`) labels its test."""
    lines, problems, labelled = [], [], set()
    for program, entry in sorted(programs.items()):
        for gtest_name, ctest_name in sorted(entry["live"].items()):
            labelled.add(ctest_name)
            reason = reasons.get(ctest_name)
            if reason:
                lines.append(f"left out (live): {ctest_name} in {os.path.basename(program)}: {reason}")
            else:
                problems.append(f"{ctest_name} is labelled live with no reason in {LIVE_TESTS}")
    known = {name for entry in (every or programs).values() for name in entry["live"].values()}
    for name in sorted(set(reasons) - known):
        problems.append(f"{LIVE_TESTS} names {name}, which ctest does not label live (renamed or gone?)")
    return lines, problems


def round_failures(log):
    """{test: {round: words}} of the tests the log shows failed, round by
    round (--gtest_repeat starts each round after the first with a line of
    its own); words are the first two lines of the test's first failure."""
    failed, current, running, words, more = {}, 1, None, "", False
    for line in log.splitlines():
        again = REPEATING.match(line)
        if again:
            current, running = int(again.group(1)), None
        elif line.startswith(RUN):
            running, words, more = line[len(RUN):].strip(), "", False
        elif running and line.startswith(ENDS):
            if line.startswith(ENDS[1]) and line[len(ENDS[1]):].startswith(running + " ("):
                failed.setdefault(running, {})[current] = words
            running = None
        elif running and not words and line.endswith(": Failure"):
            words, more = line.strip(), True
        elif running and more:
            words, more = f"{words} {line.strip()}", False
    return failed


def failures_of(lane, program, report, log, status, reads=None, rounds=1):
    """Sentences for what failed in one run of a program (run `rounds`
    times over in one process: the report holds the last round alone)."""
    name = os.path.basename(program)  # or a shard's name
    found = []
    try:
        with open(report, encoding="utf-8") as text:
            data = json.load(text)
    except (OSError, ValueError):
        data = None
    by_round = round_failures(log) if rounds > 1 else {}
    if data is not None:
        reported = set()
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                for failure in case.get("failures", [])[:1]:
                    test = f"{suite['name']}.{case['name']}"
                    reported.add(test)
                    words = " ".join(l.strip() for l in failure.get("failure", "").splitlines()[:2])
                    alone = " (only in the last round: a state the first round left)" \
                        if by_round and 1 not in by_round.get(test, {}) else ""
                    found.append(f"{lane}: {test} failed{alone}: {words}")
        for test, failed_rounds in sorted(by_round.items()):
            if test in reported:
                continue
            first = min(failed_rounds)
            found.append(f"{lane}: {test} failed in round {first} of {rounds}: {failed_rounds[first]}")
    else:
        running = None
        for line in log.splitlines():
            if line.startswith(RUN):
                running = line[len(RUN):].strip()
            elif running and line.startswith(ENDS) and running in line:
                running = None
        where = f" in {running}" if running else ""
        found.append(f"{lane}: {name} ended ({ending(status)}){where} without its report")
    by_test = {}
    for test, place, process in reads or []:
        places, processes = by_test.setdefault(test, ({}, set()))
        folder = os.path.dirname(place)
        places.setdefault(folder, []).append(place)
        processes.add(process)
    for test, (places, processes) in by_test.items():
        opened = []
        for folder, files in sorted(places.items()):
            # Many files of one folder (dpkg's lists) read as that folder's.
            opened.extend(sorted(files) if len(files) <= 3 else [f"{len(files)} files in {folder}"])
        found.append(f"{lane}: {test} opened this machine's {', '.join(opened)} "
                     f"({', '.join(sorted(processes))}; tests/support/HostCover.h)")
    if status != 0 and not found:
        found.append(f"{lane}: {name} ended ({ending(status)}) with no failed test")
    return found


def ending(status):
    if status is None:
        return "timed out"
    if status < 0:
        return f"signal {-status}"
    if status > 128 and status - 128 < 65:
        return f"signal {status - 128}"
    return f"status {status}"


def read_reads(path):
    """(test, place, process) per line of vantry_hermetic_run's record."""
    try:
        with open(path, encoding="utf-8", errors="replace") as text:
            return [tuple((line.rstrip("\n").split("\t") + ["", "", ""])[:3]) for line in text if line.strip()]
    except OSError:
        return []


class Job:
    def __init__(self, lane, program, env, folder, rounds=1, shard=(0, 1), tests=None):
        self.lane, self.program, self.command, self.rounds = lane, program, [], rounds
        self.shard, self.tests, self.expected, self.cpu, self.found = shard, tests, 0.0, 0.0, []
        self.name = os.path.basename(program)
        # The lane chooses each shard's tests itself: a shard of the caller's
        # environment would cut them again.
        self.env = {k: v for k, v in env.items() if k not in ("GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX")}
        base = os.path.join(folder, lane, self.name)
        if shard[1] > 1:
            self.name = f"{self.name} (shard {shard[0] + 1} of {shard[1]})"
            base += f".{shard[0] + 1}-of-{shard[1]}"
        self.log, self.report, self.reads, self.scratch = base + ".log", base + ".json", base + ".reads", base + ".system"
        # A shard's filter, in a file: a program's names outgrow one argument.
        self.flags = base + ".flags"
        self.process, self.started, self.seconds, self.status = None, None, 0.0, None
        self.reader, self.pending, self.test, self.test_started, self.hung = None, "", None, None, None

    def follow(self, now):
        """Reads what the program printed since; answers the test running and since when."""
        chunk = self.reader.read()
        self.pending += chunk
        *lines, self.pending = self.pending.split("\n")
        for line in lines:
            if line.startswith(RUN):
                self.test, self.test_started = line[len(RUN):].strip(), now
            elif self.test and line.startswith(ENDS) and self.test in line:
                self.test = None
        return self.test, self.test_started

    def write_flags(self):
        """A shard's filter, naming each of its tests, where its command reads it."""
        if self.tests is not None:
            os.makedirs(os.path.dirname(self.flags), exist_ok=True)
            with open(self.flags, "w", encoding="utf-8") as flags:
                flags.write("--gtest_filter=" + ":".join(self.tests) + "\n")

    def start(self, cwd):
        os.makedirs(os.path.dirname(self.log), exist_ok=True)
        for stale in (self.report, self.reads):
            if os.path.exists(stale):
                os.remove(stale)
        shutil.rmtree(self.scratch, ignore_errors=True)
        self.write_flags()
        self.started = time.monotonic()
        with open(self.log, "w", encoding="utf-8") as log:
            self.process = subprocess.Popen(self.command, stdout=log, stderr=subprocess.STDOUT, cwd=cwd,
                                            env=self.env, start_new_session=True)
        self.reader = open(self.log, encoding="utf-8", errors="replace")

    def poll(self):
        """The program's status once it ended (None before), keeping the CPU
        seconds it and the children it waited for took."""
        if self.process.returncode is None:
            pid, status, usage = os.wait4(self.process.pid, os.WNOHANG)
            if pid == 0:
                return None
            self.process.returncode = os.waitstatus_to_exitcode(status)
            self.cpu = usage.ru_utime + usage.ru_stime
        return self.process.returncode

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def close(self):
        if self.reader:
            self.reader.close()

    def judge(self):
        with open(self.log, encoding="utf-8", errors="replace") as text:
            log = text.read()
        shutil.rmtree(self.scratch, ignore_errors=True)
        if self.lane == "hermetic" and self.status == CANNOT:
            return None, log.strip().splitlines()[-1:] or ["vantry_hermetic_run could not make the lane"]
        reads = read_reads(self.reads) if self.lane == "hermetic" else None
        found = failures_of(self.lane, self.name, self.report, log, self.status, reads, self.rounds)
        if self.hung:
            found = [f"{self.lane}: {self.hung}"] + [f for f in found if "without its report" not in f]
        self.found = found
        return found, None

    def again(self):
        """How to run this shard alone, as the lane ran it (its filter in its flags file)."""
        return shlex.join(a for a in self.command if not a.startswith("--gtest_output="))


def command_of(job, entry, seed, build, reads):
    """The program's whole run in the job's lane."""
    arguments = [job.program, f"--gtest_output=json:{job.report}"]
    if job.tests is not None:
        arguments.append(f"--gtest_flagfile={job.flags}")
    elif entry["live"]:
        arguments.append("--gtest_filter=-" + ":".join(sorted(entry["live"])))
    if job.lane == "shuffled":
        again = [f"--gtest_repeat={job.rounds}"] if job.rounds > 1 else []
        return arguments + ["--gtest_shuffle", f"--gtest_random_seed={seed}"] + again
    # What the programs need of the machine stays reachable through the covers.
    keep = sorted({build, SOURCE, os.path.realpath(os.environ.get("TMPDIR", "/tmp"))})
    runner = [os.path.join(build, "vantry_hermetic_run"), "--scratch", job.scratch]
    for folder in keep:
        runner += ["--keep", folder]
    if reads:
        runner += ["--reads", job.reads]
    return runner + ["--"] + arguments


def planned_jobs(build, lanes, programs, jobs, seed, reads, rounds, timings):
    """Every job of the lanes, cut and ordered by tests/support/lane_plan.py."""
    folder = os.path.join(build, "lanes")
    costs = lane_plan.ctest_costs(build)
    expected, caps = {}, {}
    for lane in lanes:
        for program, entry in programs.items():
            lane_rounds = rounds if lane == "shuffled" else 1
            expected[lane, program] = lane_plan.expected_seconds(lane, program, entry, timings, costs, lane_rounds)
            caps[lane, program] = len(lane_plan.runnable(entry))
    pending = []
    for (lane, program), count in lane_plan.shard_counts(expected, caps, jobs).items():
        entry = programs[program]
        name = os.path.basename(program)
        reports = glob.glob(os.path.join(folder, lane, glob.escape(name) + ".json")) + \
            glob.glob(os.path.join(folder, lane, glob.escape(name) + ".*-of-*.json"))
        seconds = lane_plan.test_seconds(entry, costs, lane_plan.reported_seconds(reports))
        shards = lane_plan.deal(seconds, count)
        total = sum(seconds.values())
        for index, tests in enumerate(shards):
            job = Job(lane, program, dict(os.environ, **entry["env"]), folder, rounds if lane == "shuffled" else 1,
                      (index, len(shards)), tests if len(shards) > 1 else None)
            share = sum(seconds[t] for t in tests) / total if total > 0 else 1 / len(shards)
            job.expected = expected[lane, program] * share
            job.command = command_of(job, entry, seed, build, reads)
            pending.append(job)
    return lane_plan.longest_first(pending, lambda j: j.expected)


def run_lanes(build, lanes, programs, jobs, seed, timeout, reads, rounds=1):
    """Runs the jobs; answers (failures, cannot, seconds per lane, the jobs done)."""
    folder = os.path.join(build, "lanes")
    # One round's seconds of each program, as the last run here took them.
    timings_path = os.path.join(folder, "round-seconds.json")
    try:
        with open(timings_path, encoding="utf-8") as text:
            timings = json.load(text)
    except (OSError, ValueError):
        timings = {}
    pending = planned_jobs(build, lanes, programs, jobs, seed, reads, rounds, timings)
    running, done = [], []
    first = {lane: None for lane in lanes}
    last = {lane: 0.0 for lane in lanes}
    while pending or running:
        while pending and len(running) < jobs:
            job = pending.pop(0)
            job.start(build)
            first[job.lane] = first[job.lane] or job.started
            running.append(job)
        time.sleep(0.1)
        for job in list(running):
            status = job.poll()
            now = time.monotonic()
            test, since = job.follow(now)
            # One test longer than ctest would let it run alone (and half
            # again, for the load of the lanes) hangs: ended, and named.
            limit = programs[job.program]["timeout"] * 1.5
            if status is None and test and limit and now - since > limit:
                job.hung = f"{test} ran over {limit:.0f} s (a hang?); {job.name} was ended there"
            elif status is None and now - job.started > timeout * job.rounds:
                job.hung = f"{job.name} ran over {timeout * job.rounds} s whole; it was ended"
            if status is None and not job.hung:
                continue
            if status is None:
                job.stop()
            job.close()
            job.status = status
            job.seconds = time.monotonic() - job.started
            last[job.lane] = max(last[job.lane], time.monotonic())
            running.remove(job)
            done.append(job)
    failures, cannot = [], []
    for job in done:
        found, refused = job.judge()
        if refused:
            cannot.extend(f"{job.lane}: {job.name}: {line}" for line in refused)
        else:
            failures.extend(found)
    for (lane, program), shards in sorted(by_program(done).items()):
        timings[f"{lane}:{os.path.basename(program)}"] = round(sum(j.seconds for j in shards) / shards[0].rounds, 1)
        tests = [lane_plan.reported_tests(j.report) for j in shards]
        # A shard without its report has failed already, named.
        if len(shards) > 1 and None not in tests:
            failures.extend(f"{lane}: {line}" for line in lane_plan.coverage_problems(
                os.path.basename(program), lane_plan.runnable(programs[program]), tests))
    os.makedirs(folder, exist_ok=True)
    with open(timings_path, "w", encoding="utf-8") as text:
        json.dump(timings, text, indent=1, sort_keys=True)
    seconds = {lane: (last[lane] - first[lane]) if first[lane] else 0.0 for lane in lanes}
    return failures, cannot, seconds, done


def by_program(done):
    """{(lane, program): its jobs, shard by shard}."""
    groups = {}
    for job in sorted(done, key=lambda j: j.shard):
        groups.setdefault((job.lane, job.program), []).append(job)
    return groups


def lane_times(done, lane):
    """The lane's programs with the seconds of each job, the longest first:
    the one first is the lane's critical path."""
    groups = [shards for (job_lane, _), shards in by_program(done).items() if job_lane == lane]
    groups.sort(key=lambda shards: (-max(j.seconds for j in shards), shards[0].program))
    words = []
    for shards in groups:
        name = os.path.basename(shards[0].program)
        if len(shards) == 1:
            words.append(f"{name} {shards[0].seconds:.0f} s")
        else:
            words.append(f"{name} {len(shards)} shards {'/'.join(f'{j.seconds:.0f}' for j in shards)} s")
    return ", ".join(words)


def ctest_programs(build):
    done = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"ctest could not list the tests: {done.stderr.strip()}")
    return programs_of(json.loads(done.stdout))


def plant(build, program, timeout):
    if os.geteuid() != 0:
        print("skipped: recording what the tests open needs root")
        return SKIP
    entry = {"tests": [PLANTED_TEST], "live": {}, "env": {"QT_QPA_PLATFORM": "offscreen"}, "timeout": 60.0}
    failures, cannot, _, _ = run_lanes(build, ["hermetic"], {os.path.realpath(program): entry}, 1, 0, timeout, True)
    for line in cannot + failures:
        print(line)
    if cannot:
        return 1
    named = [f for f in failures if f"{PLANTED_TEST} opened this machine's {PLANTED_READ} " in f]
    others = [f for f in failures if f not in named]
    if named and not others:
        print(f"the hermetic lane failed the planted read, named: {named[0]}")
        return 0
    print(f"the hermetic lane did not fail {PLANTED_TEST} for opening {PLANTED_READ} alone")
    return 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build tree")
    parser.add_argument("--lane", choices=["shuffled", "hermetic", "both"], default="both")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seed", type=int, help="the shuffled lane's seed (1 to 99999)")
    parser.add_argument("--repeat", type=int, default=2, help="rounds of the shuffled lane in one process")
    parser.add_argument("--timeout", type=int, default=1200, help="seconds one program may take whole")
    parser.add_argument("--plant", help="a program whose test reads dpkg's status")
    parser.add_argument("programs", nargs="*", help="only these programs (paths or names in the build tree)")
    arguments = parser.parse_args(argv)
    build = os.path.realpath(arguments.build)
    if arguments.plant:
        return plant(build, arguments.plant, arguments.timeout)
    programs = every = ctest_programs(build)
    if arguments.programs:
        wanted = {os.path.basename(p) for p in arguments.programs}
        unknown = wanted - {os.path.basename(p) for p in programs}
        if unknown:
            print(f"not a test program ctest knows: {', '.join(sorted(unknown))}")
            return 1
        programs = {p: e for p, e in programs.items() if os.path.basename(p) in wanted}
    left_out, problems = exclusions(programs, live_reasons(), every)
    for line in left_out:
        print(line)
    lanes = ["shuffled", "hermetic"] if arguments.lane == "both" else [arguments.lane]
    seed = arguments.seed or random.randint(1, 99999)
    reads = os.geteuid() == 0
    if "shuffled" in lanes:
        print(f"shuffled lane: seed {seed} (--seed {seed} repeats the order), {max(1, arguments.repeat)} rounds")
    if "hermetic" in lanes and not reads:
        print("hermetic lane: not root, so what the tests open is not recorded; only their results count")
    jobs = max(1, arguments.jobs)
    began = time.monotonic()
    failures, cannot, seconds, done = run_lanes(build, lanes, programs, jobs, seed, arguments.timeout,
                                                reads, max(1, arguments.repeat))
    span = time.monotonic() - began
    tests = sum(len(e["tests"]) - len(e["live"]) for e in programs.values())
    for lane in lanes:
        lane_failures = [f for f in failures if f.startswith(lane + ":")]
        split = sorted({os.path.basename(j.program) for j in done if j.lane == lane and j.shard[1] > 1})
        whole = f" ({', '.join(split)} in shards)" if split else " whole"
        print(f"{lane} lane: {len(programs)} programs{whole}, {tests} tests, {len(lane_failures)} failed, "
              f"{seconds[lane]:.0f} s (logs in {os.path.join(build, 'lanes', lane)})")
        print(f"{lane} lane, the longest first: {lane_times(done, lane)}")
    cpu = sum(j.cpu for j in done)
    print(f"lanes: {jobs} jobs at a time on {os.cpu_count()} cores kept {cpu / max(span, 1e-9):.1f} cores busy "
          f"over {span:.0f} s (load average {os.getloadavg()[0]:.1f} at the end)")
    for line in problems + failures:
        print(f"FAILED: {line}")
    for job in done:
        if job.found and job.shard[1] > 1:
            print(f"again, {job.lane}: {job.name} alone: {job.again()}")
    for line in cannot:
        print(f"could not run here: {line}")
    if problems or failures:
        return 1
    # As root every lane can be made: one that was not is a failure.
    if cannot:
        return 1 if os.geteuid() == 0 else SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
