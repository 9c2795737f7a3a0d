"""How the lanes' jobs are cut and ordered (tests/support/program_lanes.py).

Each job's seconds are expected from the last lanes run in this build tree,
else from ctest's own run of the program's tests one by one (its cost data),
else from the program's count of tests. A program longer than the lanes can
end without it is split into shards, in either lane: each still one whole
run of its tests (shuffled, its rounds over, or in one hermetic cover), its
tests named in a filter of its own and dealt by their seconds (as the last
lanes run's reports give them, else ctest's), the longest first onto the
shard with the least, so one shard does not get the slow tests that sit side
by side in the program. The longest expected job starts first.
"""
import collections
import fnmatch
import json
import math
import os

# A shard shorter than this saves too little to be worth splitting its tests.
FLOOR = 60.0
DISABLED = ("DISABLED_*", "*/DISABLED_*")


def runnable(entry):
    """The tests a whole run of the program runs: not `live`, not disabled."""
    def disabled(name):
        suite, _, test = name.partition(".")
        return any(fnmatch.fnmatchcase(half, p) for half in (suite, test) for p in DISABLED)
    return [t for t in entry["tests"] if t not in entry["live"] and not disabled(t)]


def ctest_costs(build):
    """{ctest name: seconds} from the cost data ctest keeps of its last run."""
    costs = {}
    try:
        with open(os.path.join(build, "Testing", "Temporary", "CTestCostData.txt"), encoding="utf-8") as text:
            for line in text:
                if line.startswith("---"):
                    break
                # A parameterised test's name holds spaces ("... # GetParam() = a b").
                fields = line.rsplit(None, 2)
                if len(fields) == 3:
                    try:
                        costs[fields[0]] = float(fields[2])
                    except ValueError:
                        pass
    except OSError:
        pass
    return costs


def expected_seconds(lane, program, entry, timings, costs, rounds):
    """Seconds one job running the program whole in the lane is expected to take."""
    recorded = timings.get(f"{lane}:{os.path.basename(program)}")
    if recorded is not None:
        return float(recorded) * rounds
    tests = runnable(entry)
    names = entry.get("names", {})
    known = [costs[names[t]] for t in tests if names.get(t) in costs]
    if tests and len(known) * 2 >= len(tests):
        # ctest starts a process per test: its fastest test is mostly that start.
        start = min(known)
        one = (sum(known) - start * len(known)) * len(tests) / len(known) + start
        return one * rounds
    return len(entry["tests"]) / 5 * rounds


def reported_seconds(reports):
    """{test: seconds} as the newest of these gtest reports that ran each test
    took it (a shuffled run's report holds its last round)."""
    def written(path):
        try:
            return os.path.getmtime(path)
        except OSError:
            return 0.0
    seconds = {}
    for report in sorted(reports, key=written):
        try:
            with open(report, encoding="utf-8") as text:
                data = json.load(text)
        except (OSError, ValueError):
            continue
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("status", "RUN") == "RUN" and str(case.get("time", "")).endswith("s"):
                    try:
                        seconds[f"{suite['name']}.{case['name']}"] = float(case["time"][:-1])
                    except ValueError:
                        pass
    return seconds


def test_seconds(entry, costs, reported=None):
    """{test: seconds} of each runnable test: as the last lanes run took it in
    the program (`reported`), else as ctest took it alone less the process
    start each paid (alone, a test can take a fraction of what it takes among
    the others, or several times it); a test with no seconds takes the mean of
    the known (a tenth of a second when none is known)."""
    tests = runnable(entry)
    ran = {t: reported[t] for t in tests if t in (reported or {})}
    if ran:
        mean = sum(ran.values()) / len(ran)
        return {t: ran.get(t, mean) for t in tests}
    names = entry.get("names", {})
    known = {t: costs[names[t]] for t in tests if names.get(t) in costs}
    start = min(known.values(), default=0.0)
    alone = {t: s - start for t, s in known.items()}
    mean = sum(alone.values()) / len(alone) if alone else 0.1
    return {t: alone.get(t, mean) for t in tests}


# What a GoogleTest filter reads as more than a name's own letters.
FILTER_SIGNS = set("*?:-")


def deal(seconds, count):
    """The tests of `seconds` ({test: seconds}) in `count` shards, or in one
    when a name cannot stand in a filter as itself: the longest first, each
    onto the shard with the fewest seconds so far, so no shard exceeds the
    even share by more than its longest test. Of shards with equal seconds the
    one with the fewest tests takes it, so tests of no seconds fill every
    shard: none is left with an empty filter, a process for nothing."""
    if count <= 1 or not seconds or any(FILTER_SIGNS & set(t) for t in seconds):
        return [sorted(seconds)]
    shards = [[] for _ in range(min(count, len(seconds)))]
    loads = [0.0] * len(shards)
    for test in sorted(seconds, key=lambda t: (-seconds[t], t)):
        least = min(range(len(shards)), key=lambda n: (loads[n], len(shards[n]), n))
        shards[least].append(test)
        loads[least] += seconds[test]
    return [sorted(tests) for tests in shards]


def shard_counts(expected, splittable, jobs):
    """{job key: shards}. `expected` holds every job's seconds; `splittable`
    the most shards each splittable job may take. A job is split as far as
    the lanes' end needs: no shard longer than the longest job that cannot be
    split, the work shared over the jobs, or FLOOR, whichever is longest."""
    fixed = max((s for key, s in expected.items() if splittable.get(key, 1) <= 1), default=0.0)
    target = max(sum(expected.values()) / max(1, jobs), fixed, FLOOR)
    counts = {}
    for key, seconds in expected.items():
        most = max(1, min(splittable.get(key, 1), jobs))
        counts[key] = min(most, max(1, math.ceil(seconds / target - 1e-9)))
    return counts


def longest_first(jobs, expected_of):
    """The jobs in the order they start: the longest expected first."""
    return sorted(jobs, key=expected_of, reverse=True)


def reported_tests(report):
    """The tests a gtest report says ran (or were skipped while running), or
    None when there is no readable report."""
    try:
        with open(report, encoding="utf-8") as text:
            data = json.load(text)
    except (OSError, ValueError):
        return None
    return [f"{suite['name']}.{case['name']}" for suite in data.get("testsuites", [])
            for case in suite.get("testsuite", []) if case.get("status", "RUN") == "RUN"]


def coverage_problems(name, expected, shards):
    """Sentences for each test of `expected` that ran in no shard or in more
    than one, and each that ran but is not expected; `shards` holds each
    shard's tests as its report names them."""
    seen = collections.Counter(t for tests in shards for t in tests)
    problems = []
    for test in sorted(set(expected)):
        if seen[test] != 1:
            where = "no shard" if seen[test] == 0 else f"{seen[test]} shards"
            problems.append(f"{test} of {name} ran in {where} of {len(shards)}")
    for test in sorted(set(seen) - set(expected)):
        problems.append(f"{test} ran in {name}'s shards, not among the tests the lane runs")
    return problems
