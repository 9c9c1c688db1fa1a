#!/usr/bin/env python3
"""Every test program lists its cases readably: a parameterised case shows
its fields, never GoogleTest's dump of its bytes, and the listing is valid
UTF-8 (a value cut in the middle of a character is not).

Usage: check_test_listings.py TEST_PROGRAM...
"""
import re
import subprocess
import sys

DUMP = re.compile(rb"GetParam\(\) = \d+-byte object <")


def problems(program):
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True,
                             check=True, timeout=120).stdout
    for number, line in enumerate(listing.splitlines(), 1):
        if DUMP.search(line):
            yield f"{program}:{number}: a case printed as bytes: {line.strip()[:120]!r}"
        try:
            line.decode("utf-8")
        except UnicodeDecodeError as error:
            yield f"{program}:{number}: not UTF-8 ({error.reason} at byte {error.start})"


def main(programs):
    found = [p for program in programs for p in problems(program)]
    for problem in found:
        print(problem)
    print(f"{len(programs)} test programs listed, {len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
