#!/usr/bin/env bash
# Runs each case of vestrum_bench_whole_text in a process of its own (so that each peak of
# memory is that case's alone), builds in turn, and prints the medians side by side.
#
# Usage: bench/whole_text.sh [NAME=BINARY ...]   (RUNS=N rounds, 3 unless told; without
#                                                 arguments the binary of build/)
# With several binaries (e.g. before=/tmp/old/vestrum_bench_whole_text after=build/...), every
# round runs each case with each of them in turn, so that a change of load falls on all alike.
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUNS=${RUNS:-3}
if [ $# -eq 0 ]; then
    set -- "vestrum=$ROOT/build/bench/vestrum_bench_whole_text"
fi
CASES=(BM_Memchr BM_Memcpy/100MB_warm BM_Memcpy/100MB_fresh BM_Memcpy/10MB_warm
    BM_Memcpy/10MB_fresh BM_FindAbsent/forward BM_FindAbsent/backward BM_SelectAllCopy BM_SelectAllCut BM_SelectAllDeleteUndo
    BM_Paste10MB)

OUT=$(mktemp /tmp/vestrum-whole-text.XXXXXX)
trap 'rm -f "$OUT"' EXIT
for ((r = 0; r < RUNS; r++)); do
    for name in "${CASES[@]}"; do
        for build in "$@"; do
            "${build#*=}" --benchmark_filter="^${name}(/iterations:[0-9]+)?\$" \
                --benchmark_format=json 2>/dev/null |
                python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if "error_occurred" in b:
        sys.exit(sys.argv[1] + ": " + b.get("error_message", "error"))
    print(json.dumps(dict(b, build=sys.argv[1])))
' "${build%%=*}" >>"$OUT"
        done
    done
done

python3 - "$OUT" <<'PY'
import collections, json, statistics, sys
runs = collections.defaultdict(list)
for row in open(sys.argv[1]):
    b = json.loads(row)
    name = b["name"].split("/iterations:")[0]
    runs[(name, b["build"])].append(b)
builds = list(dict.fromkeys(build for _, build in runs))
names = list(dict.fromkeys(name for name, _ in runs))

def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def med(name, build, key):
    values = [b.get(key) for b in runs[(name, build)] if key in b]
    return statistics.median(values) if values else None

print("| case | " + " | ".join(f"{b} ms | {b} undo ms | {b} peak (texts, first / all)"
                                for b in builds) + " |")
print("|---|" + "---|---|---|" * len(builds))
for name in names:
    cells = []
    for build in builds:
        if (name, build) not in runs:
            cells += ["–", "–", "–"]
            continue
        t = statistics.median(ms(b) for b in runs[(name, build)])
        undo = med(name, build, "undo_s")
        first = med(name, build, "first_extra_texts")
        extra = med(name, build, "extra_texts")
        cells.append(f"{t:.1f}")
        cells.append(f"{undo * 1e3:.1f}" if undo is not None else "–")
        cells.append(f"{first:.2f} / {extra:.2f}" if extra is not None else "–")
    print(f"| {name} | " + " | ".join(cells) + " |")
delete = [(b, med("BM_SelectAllDeleteUndo", b, "delete_s")) for b in builds]
print()
for build, d in delete:
    if d is not None:
        print(f"{build}: Select All + Delete alone {d * 1e3:.1f} ms (median)")
PY
