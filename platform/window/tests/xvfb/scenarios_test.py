#!/usr/bin/env python3
"""scenarios_test.py PARTA SCENARIOS: the lessons' real work in the window.

Each scenario of SCENARIOS (NAME.keys, key scripts from the menu, as the
browser's scenario test reads them) runs in the launcher PARTA headless and
in the window on a private Xvfb, at pace 0 and pace 1, with a snapshot after
every key; the window's snapshots must be the headless ones, byte for byte.
The window waits for live keys once its script is done: it is stopped when
its last snapshot is written. Skips (77) without Xvfb or a window backend.
Arguments after SCENARIOS: scenario names to run only those."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
RUN_SECONDS = 600


def steps(text):
    """(polls, key) per key: a quoted text is one key per character."""
    text = re.sub(r"^#.*$", "", text, flags=re.M)
    out, polls = [], []
    for token in re.findall(r'"(?:[^"\\]|\\.)*"|\S+', text):
        if token.startswith("poll:"):
            polls.append(token)
            continue
        keys = [json.dumps(ch, ensure_ascii=False) for ch in json.loads(token)] if token.startswith('"') else [token]
        for key in keys:
            out.append((polls, key))
            polls = []
    return out


def key_script(keys):
    """Each key and a snapshot after it: one before the polls of the next
    key (poll:N) is taken at the next blocking read, past the polls."""
    lines = []
    for i, (polls, key) in enumerate(keys):
        lines.append(" ".join(polls + [key, "snap:k%d" % (i + 1)]))
    return "\n".join(lines) + "\n"


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number


def run(parta, env, snaps, last):
    """Runs PARTA until it ends or its last snapshot is written; True when
    it was written."""
    process = subprocess.Popen([parta], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    deadline = time.monotonic() + RUN_SECONDS
    done = lambda: os.path.exists(os.path.join(snaps, last + ".png"))
    while process.poll() is None and not done() and time.monotonic() < deadline:
        time.sleep(0.05)
    if process.poll() is None:
        time.sleep(0.5)  # the last snapshot's files written whole
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return done(), process.stderr.read().decode(errors="replace")


def main():
    parta, folder = sys.argv[1], sys.argv[2]
    only = sys.argv[3:]
    if shutil.which("Xvfb") is None:
        print("skipped: no Xvfb")
        sys.exit(SKIP)
    server, display = start_xvfb()
    if server is None:
        print("skipped: Xvfb did not start")
        sys.exit(SKIP)
    failures = 0
    work = tempfile.mkdtemp(prefix="parta-window-scenarios-")
    try:
        names = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".keys"))
        for name in [n for n in names if not only or n in only]:
            with open(os.path.join(folder, name + ".keys"), encoding="utf-8") as f:
                keys = steps(f.read())
            for pace in (0, 1):
                label = "%s pace %d" % (name, pace)
                snaps = {}
                for backend in ("headless", "window"):
                    d = os.path.join(work, name, str(pace), backend)
                    os.makedirs(d)
                    with open(os.path.join(d, "keys.txt"), "w", encoding="utf-8") as f:
                        f.write(key_script(keys))
                    env = {k: v for k, v in os.environ.items() if not k.startswith("PARTA_")}
                    env.update(PARTA_SEED="1", PARTA_CLOCK="2024-09-02 09:00:00", PARTA_PACE=str(pace),
                               PARTA_SYSTEM_CONFIG="none", PARTA_CONFIG="/dev/null",
                               PARTA_BACKEND=backend, PARTA_KEYS=os.path.join(d, "keys.txt"), PARTA_SNAP_DIR=d,
                               XDG_DATA_HOME=os.path.join(d, "data"), DISPLAY=display, SDL_VIDEODRIVER="x11",
                               HOME=d)
                    written, errors = run(parta, env, d, "k%d" % len(keys))
                    if backend == "window" and "no display" in errors + "" and not written:
                        print("skipped: the window cannot open (%s)" % errors.strip())
                        sys.exit(SKIP)
                    snaps[backend] = {f: open(os.path.join(d, f), "rb").read()
                                      for f in os.listdir(d) if re.fullmatch(r"k\d+\.png", f)}
                headless, window = snaps["headless"], snaps["window"]
                differ = sorted((f for f in headless if window.get(f) != headless[f]),
                                key=lambda f: int(f[1:-4]))
                if headless and not differ and len(window) == len(headless):
                    print("ok    %s: %d snapshots" % (label, len(headless)))
                else:
                    failures += 1
                    print("FAIL  %s: %d of %d snapshots differ or are missing, the first %s" %
                          (label, len(differ), len(headless), differ[0] if differ else "-"))
    finally:
        server.terminate()
        server.wait()
        if failures == 0:
            shutil.rmtree(work)
        else:
            print("the runs are in " + work)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
