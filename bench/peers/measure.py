#!/usr/bin/env python3
"""Opens point logs in twolink and in glogg, in the X server DISPLAY names, by turns, and prints a
Markdown table of the medians. A start is timed from exec to the moment the program's last CPU
work ended: the summed run time of all its threads (/proc/PID/task/*/schedstat), polled every half
millisecond, has stopped changing for QUIET seconds. That moment is the same kind of event for both
programs whatever their windows show: glogg's title and status bar do not say when it has indexed
a file, and twolink paints the log's last line as its last work. Resident memory (VmRSS) is read
then, before the program is ended. The open's part of a start is the start with the file less the
start with a one-line file, and its bytes a line are those above that start.
Usage: measure.py ROUNDS TWOLINK ONE_LINE_FILE LABEL=FILE:LINES..."""
import os
import signal
import statistics
import subprocess
import sys
import time

QUIET = 0.4


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError, IndexError):
                pass
    except FileNotFoundError:
        return None
    return total


def resident_bytes(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def start(argv, env):
    """Seconds from exec to the end of the program's last work, and its resident bytes then."""
    t0 = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    last, seen = t0, None
    while True:
        now = time.monotonic()
        ns = cpu_ns(child.pid)
        if ns is None or child.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended early")
        if ns != seen:
            seen, last = ns, now
        elif now - last > QUIET:
            break
        if now - t0 > 120:
            raise RuntimeError(f"{argv[0]} never settled")
        time.sleep(0.0005)
    rss = resident_bytes(child.pid)
    child.send_signal(signal.SIGTERM)
    try:
        child.wait(5)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    return last - t0, rss


def cat(path):
    t0 = time.monotonic()
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)
    return time.monotonic() - t0


def main():
    rounds, twolink, one_line = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    files = []
    for arg in sys.argv[4:]:
        label, rest = arg.split("=", 1)
        path, lines = rest.rsplit(":", 1)
        files.append((label, path, int(lines)))
    env = dict(os.environ)
    programs = {
        "twolink": lambda path: [twolink, path],
        "glogg": lambda path: ["glogg", path],
    }
    env_of = {"twolink": dict(env, QT_QPA_PLATFORM="xcb"), "glogg": dict(env, QT_QPA_PLATFORM="xcb")}
    runs = {}  # (program, path) -> [(seconds, rss)]
    cats = {}
    paths = [one_line] + [path for _, path, _ in files]
    for path in paths:
        cat(path)  # warm
    for r in range(rounds):
        for i, path in enumerate(paths):
            order = list(programs) if (r + i) % 2 == 0 else list(reversed(programs))
            for name in order:
                runs.setdefault((name, path), []).append(start(programs[name](path), env_of[name]))
            cats.setdefault(path, []).append(cat(path))
        print(f"round {r + 1} of {rounds} done", file=sys.stderr)

    def median_time(name, path):
        return statistics.median(t for t, _ in runs[(name, path)]) * 1e3

    def median_rss(name, path):
        return statistics.median(m for _, m in runs[(name, path)])

    print(f"Medians of {rounds} interleaved runs; start = exec to the end of the last CPU work "
          f"(quiet {QUIET * 1e3:.0f} ms).")
    print()
    print("| file | lines | twolink start | twolink open part | glogg start | glogg open part | "
          "open part, twolink / glogg | cat | twolink B/line | glogg B/line | twolink VmRSS | glogg VmRSS |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    base = {name: (median_time(name, one_line), median_rss(name, one_line)) for name in programs}
    for label, path, lines in files:
        cells = [label, f"{lines / 1e6:g}M"]
        parts = {}
        for name in programs:
            t = median_time(name, path)
            parts[name] = t - base[name][0]
            # A start with the file no longer than the one-line file's: the open is within the
            # start's noise.
            cells += [f"{t:.0f} ms", f"{parts[name]:.0f} ms" if parts[name] >= 0.5 else "< 1 ms"]
        shown = min(parts.values()) >= 0.5
        cells.append(f"{parts['twolink'] / parts['glogg']:.2f}×" if shown else "—")
        cells.append(f"{statistics.median(cats[path]) * 1e3:.1f} ms")
        for name in programs:
            cells.append(f"{(median_rss(name, path) - base[name][1]) / lines:.2f}")
        for name in programs:
            cells.append(f"{median_rss(name, path) / 2**20:.0f} MB")
        print("| " + " | ".join(cells) + " |")
    print()
    for name in programs:
        print(f"{name} with a one-line file: start {base[name][0]:.0f} ms, VmRSS {base[name][1] / 2**20:.1f} MB")


if __name__ == "__main__":
    main()
