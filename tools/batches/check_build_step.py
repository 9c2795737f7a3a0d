#!/usr/bin/env python3
"""Fails unless every named test program's compile waits for the batches check.

Reads the build's Ninja graph: from each program's objects (CMake's
`cmake_object_order_depends_target_<name>`), the check's stamp must be
reached through the inputs, and the stamp's command must run
check_batches.py. Exits 1 naming each program that compiles without it, 77
when the build is not Ninja's.
"""
import argparse
import os
import subprocess
import sys

STAMP = "checks/batches.stamp"


def query(ninja, build, nodes):
    """{node: its inputs} as `ninja -t query` lists them."""
    listed = subprocess.run([ninja, "-C", build, "-t", "query", *nodes], capture_output=True, text=True)
    inputs, node, reading = {}, None, False
    for line in listed.stdout.splitlines():
        if not line.startswith(" "):
            node, reading = line.rstrip(":"), False
            inputs[node] = []
        elif line.strip().startswith("input:"):
            reading = True
        elif line.strip() == "outputs:":
            reading = False
        elif reading and node is not None:
            inputs[node].append(line.strip().lstrip("|").strip())
    return inputs


def reaches_stamp(ninja, build, start):
    seen, frontier = {start}, [start]
    while frontier:
        found = query(ninja, build, frontier)
        frontier = []
        for node in found.values():
            for name in node:
                if name == STAMP:
                    return True
                # Only phony and utility nodes lead on to the check; files of
                # the build are not followed through compiles.
                if name not in seen and not name.endswith((".o", ".cpp", ".h", ".cxx", ".gch", ".hxx", ".so")):
                    seen.add(name)
                    frontier.append(name)
    return False


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--ninja", required=True, help="the build's ninja")
    parser.add_argument("targets", nargs="+", help="the test programs (and their support library)")
    arguments = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(arguments.build, "build.ninja")):
        print("batches.step: the build is not Ninja's; nothing to read", file=sys.stderr)
        return 77
    stamp = query(arguments.ninja, arguments.build, [STAMP]).get(STAMP, [])
    failures = []
    if not any(name.endswith("check_batches.py") for name in stamp):
        failures.append(f"{STAMP} is not made from check_batches.py")
    for target in arguments.targets:
        if not reaches_stamp(arguments.ninja, arguments.build, f"cmake_object_order_depends_target_{target}"):
            failures.append(f"{target} compiles without waiting for the batches check")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
