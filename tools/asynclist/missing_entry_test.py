#!/usr/bin/env python3
"""missing_entry_test.py BUILD: the check of the linked page stops a module
whose list lacks a path to a wait. The page is linked again (as BUILD's
Ninja links it) with one entry taken out of the list, for each case below,
and the check must refuse it, naming the function left out."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asynclist  # noqa: E402

# A construction's drawing, and the body the optimizer makes shared between
# it and its like (the segment's, the ray's, the line's): the path of a
# continuous run of the geometry lesson.
CASES = {
    "a function of ours": ("parta::geometry::DrawSegmentFigure(parta::geometry::StepWork const&)",
                           "parta::geometry::DrawSegmentFigure"),
    "the optimizer's shared bodies": ("byn$mgfn-shared$*", "byn$mgfn-shared$parta::geometry::"),
}


def main():
    build = os.path.abspath(sys.argv[1])
    link = subprocess.run(["ninja", "-C", build, "-t", "commands", "bin/parta-web.js"], check=True,
                          capture_output=True, text=True).stdout.strip().splitlines()[-1]
    # The link alone, less the check that follows it.
    link = link.removeprefix(": && ").split(" && cd ")[0].removesuffix(" && :")
    only = "-sASYNCIFY_ONLY=@%s/asyncify/parta-web-only" % build
    if only not in link or " -o bin/parta-web.js " not in link:
        sys.exit("missing_entry_test.py: the page's link is not the one expected:\n" + link)
    with open(os.path.join(build, "asyncify", "parta-web-waiting"), encoding="utf-8") as f:
        entries = asynclist.split_list(f.read().strip())
    trial = os.path.join(build, "asyncify", "trial")
    os.makedirs(trial, exist_ok=True)
    failures = 0
    for case, (entry, named) in CASES.items():
        if entry not in entries:
            print("FAIL  %s: %s is not in the list" % (case, entry))
            failures += 1
            continue
        # Named as the build names its list (see cmake/EmscriptenBuild.cmake).
        with open(os.path.join(trial, "waiting"), "w", encoding="utf-8") as f:
            f.write(",".join(e for e in entries if e != entry))
        with open(os.path.join(trial, "only"), "w", encoding="utf-8") as f:
            f.write("@asyncify/trial/waiting\n")
        command = link.replace(only, "-sASYNCIFY_ONLY=@asyncify/trial/only").replace(
            " -o bin/parta-web.js ", " -o %s/parta-web.js " % trial)
        subprocess.run(command, shell=True, cwd=build, check=True, capture_output=True)
        checked = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "asynclist.py"), "--check",
                                  os.path.join(trial, "parta-web.wasm"), os.path.join(trial, "waiting")],
                                 capture_output=True, text=True)
        if checked.returncode != 0 and named in checked.stderr and not os.path.exists(
                os.path.join(trial, "parta-web.wasm")):
            print("ok    %s: without %s the build stops" % (case, entry))
        else:
            print("FAIL  %s: without %s the check says: %s" % (case, entry, (checked.stdout + checked.stderr).strip()))
            failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
