#!/usr/bin/env python3
"""The end of a test run (test.sh): the five slowest test cases, from the result files the
test programs write (GTEST_OUTPUT), and the five slowest CTest entries, from ctest's log.

    test-summary.py <folder of result files> <ctest's LastTest.log>
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

SLOWEST = 5


def cases(folder):
    found = []
    for path in glob.glob(os.path.join(folder, "*.xml")):
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        program = os.path.basename(path).split(".")[0]
        for case in root.iter("testcase"):
            if case.get("result", "completed") != "completed" and case.get("status") != "run":
                continue
            found.append((float(case.get("time", "0")), program,
                          "%s.%s" % (case.get("classname"), case.get("name"))))
    return found


def entries(log):
    found = []
    name = None
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"^\d+/\d+ Test: (.+)$", line)
                if m:
                    name = m.group(1).strip()
                    continue
                m = re.match(r"^Test time =\s*([\d.]+) sec", line)
                if m and name:
                    found.append((float(m.group(1)), name))
                    name = None
    except OSError:
        pass
    return found


def main():
    folder, log = sys.argv[1], sys.argv[2]
    c = sorted(cases(folder), reverse=True)
    if c:
        print("Slowest test cases (of %d, %.0f s in all):" % (len(c), sum(t for t, _, _ in c)))
        for t, program, name in c[:SLOWEST]:
            print("  %7.1f s  %s  %s" % (t, program, name))
    e = sorted(entries(log), reverse=True)
    if e:
        print("Slowest CTest entries (of %d):" % len(e))
        for t, name in e[:SLOWEST]:
            print("  %7.1f s  %s" % (t, name))


if __name__ == "__main__":
    main()
