#!/usr/bin/env python3
"""quiet_link.py COMMAND...: runs the page's link and passes its output on,
less binaryen's warning for each listed function that is no longer in the
module (inlined by the optimizer before ASYNCIFY runs: expected, harmless),
which it counts in one line instead."""
import subprocess
import sys

NOISE = ("Asyncify onlylist contained a non-existing function name",
         "Asyncify onlylist contained a non-matching pattern")

link = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
gone = 0
for line in link.stdout.splitlines():
    if line.startswith("warning: ") and any(n in line for n in NOISE):
        gone += 1
    else:
        print(line)
if gone:
    print("asyncify: %d listed functions were inlined away" % gone)
sys.exit(link.returncode)
