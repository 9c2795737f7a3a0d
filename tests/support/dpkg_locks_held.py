#!/usr/bin/env python3
"""Runs the package tests while another process holds this machine's dpkg locks.

  dpkg_locks_held.py [--lock PATH]... --tests PROGRAM FILTER [--tests ...]

A holder process takes fcntl write locks on the machine's lock files, as apt
and dpkg take them (one another program holds already is left to it), and
the test programs run side by side, each with its gtest filter, while they
are held; the tests must pass all the same, for their package system is
the sandbox's own. The holder dies with this script (its stdin is a pipe from
here, and it asks for SIGKILL at its parent's death), so the machine's locks
are never left held. Root only: exits 77 (a skip) with the reason otherwise.
"""
import argparse
import ctypes
import errno
import fcntl
import json
import os
import select
import signal
import subprocess
import sys
import tempfile

SKIP = 77
DPKG_LOCKS = ["/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"]
PR_SET_PDEATHSIG = 1
START_TIMEOUT = 30
RUN_TIMEOUT = 600


def hold(paths):
    """The holder: locks each file, says which, and keeps them until its stdin closes.

    A lock another program holds already (a real install now) is left to it:
    the tests run under it all the same."""
    fds, ours = [], []
    for path in paths:
        fd = os.open(path, os.O_RDWR | os.O_CLOEXEC)  # never made: the machine's own file or none
        try:
            fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)  # F_SETLK, as apt and dpkg take it
            ours.append(path)
        except OSError as error:
            if error.errno not in (errno.EAGAIN, errno.EACCES):
                raise
        fds.append(fd)
    sys.stdout.write(json.dumps(ours) + "\n")
    sys.stdout.flush()
    while sys.stdin.buffer.read(4096):
        pass
    return 0


def die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    if os.getppid() == 1:
        os._exit(1)


def held_by_another(path):
    """Whether a write lock on `path` is refused to this process now."""
    fd = os.open(path, os.O_RDWR | os.O_CLOEXEC)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError as error:
        if error.errno in (errno.EAGAIN, errno.EACCES):
            return True
        raise
    finally:
        os.close(fd)  # and any lock taken with it
    return False


def skip_reasons(output):
    """The reason gtest printed under each skipped test, by test name."""
    reasons, current, lines = {}, None, output.splitlines()
    for at, line in enumerate(lines):
        if line.startswith("[ RUN      ] "):
            current = line[len("[ RUN      ] "):].strip()
        elif current and line.endswith(": Skipped") and at + 1 < len(lines):
            reasons[current] = lines[at + 1].strip()
    return reasons


def outcomes(report_path):
    """(name, result, failures) of each test the program ran."""
    with open(report_path, encoding="utf-8") as report:
        data = json.load(report)
    for suite in data.get("testsuites", []):
        for case in suite.get("testsuite", []):
            if case.get("status") != "RUN":
                continue
            failures = [f.get("failure", "") for f in case.get("failures", [])]
            yield f"{suite.get('name')}.{case.get('name')}", case.get("result", ""), failures


def start_tests(program, filter_, folder):
    """Starts one test program on its filter; the programs run side by side, so the locks are held for less time."""
    report = os.path.join(folder, f"report-{len(os.listdir(folder))}.json")
    open(report, "w").close()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([program, f"--gtest_filter={filter_}", f"--gtest_output=json:{report}"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, preexec_fn=die_with_parent)
    return program, filter_, report, process


def finish_tests(started, problems, skips):
    program, filter_, report, process = started
    try:
        output, _ = process.communicate(timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        problems.append(f"{program} did not end within {RUN_TIMEOUT} s")
        return
    sys.stdout.write(output)
    try:
        ran = list(outcomes(report))
    except (OSError, ValueError):
        problems.append(f"{program} wrote no report (exit {process.returncode})")
        return
    reasons = skip_reasons(output)
    if not ran:
        problems.append(f"{program}: the filter {filter_} matched no test")
    for name, result, failures in ran:
        if failures:
            problems.append(f"{name} failed: {failures[0].strip()}")
        elif result == "SKIPPED":
            skips.append(f"{name}: {reasons.get(name, 'skipped')}")
    if process.returncode != 0 and not problems:
        problems.append(f"{program} ended with {process.returncode}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hold", nargs="+", help=argparse.SUPPRESS)
    parser.add_argument("--lock", action="append", help="a lock file to hold (default: dpkg's two)")
    parser.add_argument("--tests", nargs=2, action="append", metavar=("PROGRAM", "FILTER"), default=[])
    arguments = parser.parse_args(argv)
    if arguments.hold:
        return hold(arguments.hold)

    locks = arguments.lock or DPKG_LOCKS
    if os.geteuid() != 0:
        print("skipped: holding this machine's dpkg locks needs root")
        return SKIP
    for path in locks:
        if not os.path.isfile(path):
            print(f"skipped: {path} is not on this machine")
            return SKIP
    if not arguments.tests:
        print("no test program given", file=sys.stderr)
        return 2

    holder = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--hold", *locks],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, preexec_fn=die_with_parent)
    problems, skips = [], []
    try:
        ready, _, _ = select.select([holder.stdout], [], [], START_TIMEOUT)
        try:
            ours = json.loads(holder.stdout.readline()) if ready else None
        except ValueError:
            ours = None
        if ours is None:
            print(f"FAILED: the holder did not take {', '.join(locks)} within {START_TIMEOUT} s")
            return 1
        for path in locks:
            if not held_by_another(path):
                problems.append(f"{path} is not held while the tests run")
            elif path not in ours:
                print(f"{path} is held by another program already: the tests run under its lock")
        print(f"holding {', '.join(ours) or 'nothing'} (holder pid {holder.pid})", flush=True)
        if not problems:
            with tempfile.TemporaryDirectory() as folder:
                started = [start_tests(program, filter_, folder) for program, filter_ in arguments.tests]
                for each in started:
                    finish_tests(each, problems, skips)
            for path in ours:
                if holder.poll() is not None or not held_by_another(path):
                    problems.append(f"{path} was let go before the tests ended")
    finally:
        holder.stdin.close()
        try:
            holder.wait(timeout=10)
        except subprocess.TimeoutExpired:
            holder.kill()
            holder.wait()

    for problem in problems:
        print(f"FAILED: {problem}")
    if problems:
        return 1
    if skips:
        for skip in skips:
            print(f"skipped under the held locks: {skip}")
        return SKIP
    print("the package tests passed while this machine's dpkg locks were held")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
