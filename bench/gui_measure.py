#!/usr/bin/python3
# Times one editor in a real X window: the first page, PgDn, 1000 typed keys, its memory.
"""Usage: gui_measure.py NAME KEYS [COMMAND ...]

Runs COMMAND on the X display of $DISPLAY (a window manager running), and prints one line of JSON:

  first_page  seconds from the start until the window shows text (dark pixels on 2 % of it, for
              a file that is not empty) and its pixels hold still
  pgdn        seconds from each PgDn (five, from the top) until the pixels hold still (list)
  lag         seconds from the last of KEYS typed keys (xdotool) at the end of the text until the
              pixels hold still (GUI_START_KEYS and GUI_END_KEYS: the keys to the text's start
              and end, Ctrl+Home and Ctrl+End unless given)
  rss_kb, hwm_kb  VmRSS and VmHWM of the process at the end

A shot's time is when its capture began; one shot of the maximized window takes about 30-40 ms,
which bounds the resolution. "Hold still" is judged from screenshots of the window (xwd) taken one after another: the time of
the first shot of a run of shots that do not change for HOLD seconds. Shots that differ in fewer
than CARET_PIXELS pixels count as unchanged, so that a blinking caret does not count as a change.
"""
import json
import os
import subprocess
import sys
import time

import numpy

HOLD = 0.4
FIRST_PAGE_HOLD = 1.5
CARET_PIXELS = 120
TEXT_SHARE = 0.02
TIMEOUT = 120.0


def sh(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout.strip()


def family(pid):
    """The process and its descendants (a program may run under a launcher)."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def window_of(pid, deadline):
    while time.monotonic() < deadline:
        wids = []
        for p in family(pid):
            wids += sh("xdotool", "search", "--onlyvisible", "--pid", str(p)).split()
        for wid in wids:
            geometry = sh("xdotool", "getwindowgeometry", wid)
            # The main window, not a splash or a one-pixel helper.
            if "Geometry:" in geometry:
                size = geometry.split("Geometry:")[1].split()[0].split("x")
                if int(size[0]) > 100 and int(size[1]) > 60:
                    return wid
        time.sleep(0.02)
    raise SystemExit("no window")


def shot(wid):
    data = subprocess.run(["xwd", "-silent", "-id", wid], capture_output=True).stdout
    return numpy.frombuffer(data, dtype=numpy.uint8)


def changed(a, b):
    if a.shape != b.shape:
        return True
    # Bytes of a pixel are four: a pixel differs if any of its bytes does.
    return numpy.count_nonzero(a != b) > CARET_PIXELS * 4


def log(*what):
    if os.environ.get("GUI_MEASURE_DEBUG"):
        print(*what, file=sys.stderr, flush=True)


def settle(wid, since, hold=HOLD):
    """Seconds from `since` to the first shot of the run that holds still for `hold` seconds."""
    last_change = time.monotonic()
    last = shot(wid)
    deadline = last_change + TIMEOUT
    while time.monotonic() < deadline:
        # A shot shows the window as it was when the capture began.
        now = time.monotonic()
        now_shot = shot(wid)
        if changed(now_shot, last):
            log("change", now - since, numpy.count_nonzero(now_shot != last) if now_shot.shape == last.shape else "size")
            last = now_shot
            last_change = now
        elif time.monotonic() - last_change >= hold:
            return max(0.0, last_change - since)
    return TIMEOUT


def wait_for_text(wid, deadline):
    """Until the window shows a page of text: dark pixels on a good part of it (a menu bar and
    a toolbar alone have far fewer)."""
    while time.monotonic() < deadline:
        pixels = shot(wid)
        if pixels.size < 100:
            continue
        # xwd: a header (its size the first big-endian word), a colour map of 12 bytes an entry
        # (their count at byte 76), then 4 bytes a pixel, the fourth unused.
        header = int.from_bytes(pixels[0:4].tobytes(), "big")
        colours = int.from_bytes(pixels[76:80].tobytes(), "big")
        start = header + 12 * colours
        body = pixels[start : start + (pixels.size - start) // 4 * 4].reshape(-1, 4)[:, :3]
        dark = numpy.count_nonzero(body.max(axis=1) < 96)
        if dark > body.shape[0] * TEXT_SHARE:
            return
    raise SystemExit("no text shown")


def memory(pid):
    out = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(("VmRSS:", "VmHWM:")):
                out[line.split(":")[0]] = int(line.split()[1])
    return out.get("VmRSS", 0), out.get("VmHWM", 0)


def key(wid, *keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)


def main():
    name, nkeys, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    start = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = {"program": name}
    try:
        wid = window_of(proc.pid, start + TIMEOUT)
        if os.path.getsize(command[-1]) > 0:
            wait_for_text(wid, start + TIMEOUT)
        result["first_page"] = settle(wid, start, FIRST_PAGE_HOLD)
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False)
        subprocess.run(["wmctrl", "-i", "-r", wid, "-b", "add,maximized_vert,maximized_horz"],
                       check=False)
        settle(wid, time.monotonic())
        result["geometry"] = sh("xdotool", "getwindowgeometry", wid).split("Geometry:")[-1].strip()
        pgdn = []
        # The keys that take the caret to the start and to the end of the text differ: Vestrum's
        # are Ctrl+PgUp and Ctrl+PgDn, End (its Ctrl+Home and Ctrl+End stay on the line).
        key(wid, *os.environ.get("GUI_START_KEYS", "ctrl+Home").split())
        settle(wid, time.monotonic())
        for _ in range(5):
            t = time.monotonic()
            key(wid, "Next")
            pgdn.append(settle(wid, t))
        result["pgdn"] = pgdn
        key(wid, *os.environ.get("GUI_END_KEYS", "ctrl+End").split())
        settle(wid, time.monotonic())
        # As fast as xdotool sends them: the lag is the backlog the program has left.
        subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "0", "a" * nkeys],
                       check=False)
        result["lag"] = settle(wid, time.monotonic())
        # The process that owns the window (mousepad runs under dbus-run-session).
        owner = int(sh("xdotool", "getwindowpid", wid) or proc.pid)
        result["rss_kb"], result["hwm_kb"] = memory(owner)
    finally:
        # The whole family: mousepad outlives the dbus-run-session that started it.
        for p in reversed(family(proc.pid)):
            try:
                os.kill(p, 9)
            except OSError:
                pass
        proc.wait()
    print(json.dumps(result))


if __name__ == "__main__":
    main()
