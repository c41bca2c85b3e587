#!/usr/bin/env python3
"""flaky_report.py FIRST.xml RERUN.xml OUT -- the tests that passed only when run again.

FIRST.xml and RERUN.xml are CTest's JUnit reports of the whole run and of the run again of
its failed tests (a missing RERUN.xml means nothing was run again). Writes the names of the
tests that failed in the first and passed in the second, one a line, to OUT (empty when
none) and prints them under a heading of their own, each with the output of its first
failure, so a test that only passes on a second try is never passed over in silence.
"""
import os
import sys
import xml.etree.ElementTree as ET

OUTPUT_LINES = 60  # the tail of a first failure's output that is shown


def outcomes(path):
    if not os.path.exists(path):
        return {}
    return {case.get("name"): case for case in ET.parse(path).getroot().iter("testcase")}


def failed(case):
    return case.get("status") not in ("run", "disabled", "notrun")


def main():
    first, rerun, out = outcomes(sys.argv[1]), outcomes(sys.argv[2]), sys.argv[3]
    flaky = [name for name, case in first.items()
             if failed(case) and name in rerun and not failed(rerun[name])]
    with open(out, "w") as f:
        f.writelines(name + "\n" for name in flaky)
    if not flaky:
        return
    print()
    print("=== Tests that passed only when run again (%d, listed in %s) ===" % (len(flaky), out))
    for name in flaky:
        text = first[name].findtext("system-out") or ""
        lines = text.rstrip("\n").split("\n")
        print()
        print("--- %s: its first failure (last %d lines) ---" % (name, OUTPUT_LINES))
        print("\n".join(lines[-OUTPUT_LINES:]))


if __name__ == "__main__":
    main()
