#!/usr/bin/env python3
"""typed_scenario_test.py PARTA SCENARIOS NAME: one scenario typed into the
window as real X key events, its pixels held to headless.

At pace 0 and pace 1, the scenario NAME.keys of SCENARIOS runs headless
with a snapshot before the first key and after every key. Then the launcher
PARTA opens its window on a private Xvfb with no key script: each key goes
to it through the X server (xdotool, XTEST), and after each the window's
pixels (xwd), read back at one pure box pixel per picture pixel, must come
to show that key's snapshot. So the window's own key path, its scaling and
its present are held, not only its frames (a blinking cursor shows the
snapshot in one of its phases). The scenario types ASCII only and has no
poll:N (a poll count has no meaning for live keys). Skips (77) without
Xvfb, xdotool or xwd, or when the window cannot open."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from scenarios_test import SKIP, start_xvfb, steps

STEP_SECONDS = 30  # what one key may take to show, at most

X_KEYS = {"Enter": "Return", "Esc": "Escape", "Tab": "Tab", "Backspace": "BackSpace", "Space": "space",
          "Up": "Up", "Down": "Down", "Left": "Left", "Right": "Right", "Home": "Home", "End": "End",
          "PgUp": "Prior", "PgDn": "Next", "Ins": "Insert", "Del": "Delete"}
X_MODIFIERS = {"Ctrl": "ctrl+", "Alt": "alt+", "Shift": "shift+"}


def xdotool_args(token):
    """The xdotool command for one scenario key."""
    if token.startswith('"'):
        ch = json.loads(token)
        if not ch.isascii():
            raise ValueError("the typed test types ASCII only, not %s" % token)
        return ["type", "--delay", "0", ch]
    mod, _, key = token.rpartition("+")
    name = X_KEYS.get(key) or (key if key[0] == "F" and key[1:].isdigit() else None)
    if name is None or (mod and mod not in X_MODIFIERS):
        raise ValueError("the typed test cannot type %s" % token)
    return ["key", X_MODIFIERS.get(mod, "") + name]


def read_png(path):
    """The rows of an 8-bit RGB PNG (the snapshots' form), each a list of
    0xRRGGBB values."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                raise ValueError("%s: not an 8-bit RGB PNG" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), 3 * w
    prev, rows = bytearray(stride), []
    for y in range(h):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        for i in range(stride if kind in (1, 3, 4) else 0):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], (prev[i - 3] if i >= 3 else 0)
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([line[i] << 16 | line[i + 1] << 8 | line[i + 2] for i in range(0, stride, 3)])
        prev = line
    return rows


def pure_taps(source, dest):
    """For each of source picture pixels, a box pixel of dest that shows it
    alone (the window's scaler mixes the two pixels a box pixel straddles)."""
    taps = [None] * source
    for i in range(dest):
        first, last = i * source // dest, ((i + 1) * source - 1) // dest
        if first == last and taps[first] is None:
            taps[first] = i
    if None in taps:
        raise ValueError("the window is smaller than the picture")
    return taps


def window_picture(display, window, width, height):
    """The window's picture read back to width x height rows of 0xRRGGBB, or
    None while the window cannot be read."""
    shot = subprocess.run(["xwd", "-silent", "-id", window, "-display", display], capture_output=True)
    if shot.returncode != 0:
        return None
    data = shot.stdout
    head = struct.unpack(">25I", data[:100])
    header_size, bits, line = head[0], head[11], head[12]
    order, masks, colours = head[7], head[14:17], head[19]
    win_w, win_h = head[4], head[5]
    if bits != 32 or masks != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError("xwd gave %d bits a pixel, masks %s" % (bits, masks))
    pixels = data[header_size + 12 * colours:]
    # The 4:3 box the picture is scaled into, centred (no caption strip:
    # no pupil is named here).
    box_w, box_h = (win_h * 4 // 3, win_h) if win_w * 3 > win_h * 4 else (win_w, win_w * 3 // 4)
    box_x, box_y = (win_w - box_w) // 2, (win_h - box_h) // 2
    cols = [box_x + c for c in pure_taps(width, box_w)]
    fmt = ("<" if order == 0 else ">") + "%dI" % (line // 4)
    rows = []
    for r in pure_taps(height, box_h):
        row = struct.unpack_from(fmt, pixels, (box_y + r) * line)
        rows.append([row[c] & 0xFFFFFF for c in cols])
    return rows


def first_difference(shown, expected):
    for y, (a, b) in enumerate(zip(shown, expected)):
        if a != b:
            x = next(i for i, (p, q) in enumerate(zip(a, b)) if p != q)
            return "%d,%d is %06x, not %06x" % (x, y, a[x], b[x])
    return ""


def xdotool(display, *args, timeout=STEP_SECONDS):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), capture_output=True,
                          text=True, timeout=timeout)


class Skip(Exception):
    pass


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def typed_run(parta, keys, typed, display, pace, work):
    """The scenario headless, then typed into the window; what went wrong,
    or "" when every snapshot was shown."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PARTA_")}
    env.update(PARTA_SEED="1", PARTA_CLOCK="2024-09-02 09:00:00", PARTA_PACE=str(pace), PARTA_SYSTEM_CONFIG="none",
               PARTA_CONFIG="/dev/null", DISPLAY=display, SDL_VIDEODRIVER="x11")
    snaps, live = os.path.join(work, "headless"), os.path.join(work, "window")
    os.makedirs(snaps)
    os.makedirs(live)
    script = os.path.join(snaps, "keys.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("snap:k0\n" + "".join("%s snap:k%d\n" % (key, i + 1) for i, (_, key) in enumerate(keys)))
    result = subprocess.run([parta], env=dict(env, PARTA_BACKEND="headless", PARTA_KEYS=script, PARTA_SNAP_DIR=snaps,
                                              XDG_DATA_HOME=os.path.join(snaps, "data"), HOME=snaps),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    if result.returncode not in (0, 253):
        return "headless ended with %d: %s" % (result.returncode, result.stderr.decode(errors="replace").strip())
    expected = [read_png(os.path.join(snaps, "k%d.png" % i)) for i in range(len(keys) + 1)]
    height, width = len(expected[0]), len(expected[0][0])

    window = subprocess.Popen([parta], env=dict(env, PARTA_BACKEND="window", XDG_DATA_HOME=os.path.join(live, "data"),
                                                 HOME=live),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        try:
            found = xdotool(display, "search", "--sync", "--onlyvisible", "--pid", str(window.pid)).stdout.split()
        except subprocess.TimeoutExpired:
            found = []
        if not found:
            stop(window)
            raise Skip("the window did not open (%s)" % window.stderr.read().decode(errors="replace").strip())
        wid = found[0]
        # No window manager: the keyboard goes where the X focus is put.
        xdotool(display, "windowfocus", "--sync", wid)
        for i in range(len(keys) + 1):
            if i > 0:
                xdotool(display, *typed[i - 1])
            # The window shows the key's snapshot once it has drawn and
            # presented all the key does: it is read until it does.
            deadline = time.monotonic() + STEP_SECONDS
            while True:
                shown = window_picture(display, wid, width, height)
                difference = first_difference(shown, expected[i]) if shown else "the window cannot be read"
                if not difference or time.monotonic() > deadline or window.poll() is not None:
                    break
                time.sleep(0.02)
            if difference:
                return ("after key %d (%s): " % (i, keys[i - 1][1]) if i else "before the first key: ") + difference
        return ""
    finally:
        stop(window)


def main():
    parta, folder, name = sys.argv[1], sys.argv[2], sys.argv[3]
    for tool in ("Xvfb", "xdotool", "xwd"):
        if shutil.which(tool) is None:
            print("skipped: no " + tool)
            sys.exit(SKIP)
    with open(os.path.join(folder, name + ".keys"), encoding="utf-8") as f:
        keys = steps(f.read())
    if any(polls for polls, _ in keys):
        sys.exit("%s: a scenario with poll:N cannot be typed live" % name)
    typed = [xdotool_args(key) for _, key in keys]
    server, display = start_xvfb()
    if server is None:
        print("skipped: Xvfb did not start")
        sys.exit(SKIP)
    work = tempfile.mkdtemp(prefix="parta-typed-scenario-")
    failures = 0
    try:
        for pace in (0, 1):
            bad = typed_run(parta, keys, typed, display, pace, os.path.join(work, str(pace)))
            failures += bool(bad)
            print("%s  %s pace %d, typed as X keys: %s" % ("FAIL" if bad else "ok  ", name, pace,
                                                           bad or "%d snapshots" % (len(keys) + 1)))
    except Skip as e:
        print("skipped: %s" % e)
        failures = -1
    finally:
        server.terminate()
        server.wait()
        if failures > 0:
            print("the runs are in " + work)
        else:
            shutil.rmtree(work)
    sys.exit(SKIP if failures < 0 else 1 if failures else 0)


if __name__ == "__main__":
    main()
