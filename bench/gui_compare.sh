#!/usr/bin/env bash
# The real window against featherpad and mousepad under Xvfb: first page, PgDn, typing lag, memory.
#
# Usage: bench/gui_compare.sh    (RUNS=N runs of each program, 3 by default; BUILD=DIR for another
#                                 build folder than build/; KEYS=N typed keys, 1000 by default)
# Each program opens the 100 MB text (Vestrum and featherpad its Windows-1251 form, mousepad the
# same text in UTF-8, which it reads without asking) and then an empty text, in a maximized window on a 1280 x 1024 screen
# with openbox; runs alternate between the programs. Vestrum goes to the text's end with Ctrl+PgDn
# and End, the others with Ctrl+End. bench/gui_measure.py takes the times. Needs
# Debian's featherpad and mousepad, xdotool, xwd (x11-apps) and python3-numpy; installs none.
set -euo pipefail
export LC_ALL=C.UTF-8

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-3}
KEYS=${KEYS:-1000}
VESTRUM=$BUILD/src/vestrum
PY=/usr/bin/python3
for tool in Xvfb openbox xdotool xwd featherpad mousepad "$VESTRUM"; do
    command -v "$tool" >/dev/null || { echo "gui_compare.sh: $tool is needed" >&2; exit 1; }
done
"$PY" -c 'import numpy' || { echo "gui_compare.sh: python3-numpy is needed" >&2; exit 1; }

TMP=$(mktemp -d /tmp/vestrum-gui.XXXXXX)
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$TMP"
}
trap cleanup EXIT

# CORPUS=DIR takes the texts make_corpus.py wrote there before.
CORPUS=${CORPUS:-}
if [ -z "$CORPUS" ]; then
    CORPUS=$TMP/corpus
    echo "Generating the texts in $CORPUS ..." >&2
    "$PY" "$ROOT/bench/make_corpus.py" "$CORPUS" >/dev/null
fi
TEXT=$CORPUS/text-100MB.txt
TEXT8=$CORPUS/text-100MB-utf8.txt
: >"$TMP/empty.txt"

# A private X server and window manager, and settings and data folders of their own.
n=$((100 + RANDOM % 800))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
PIDS+=($!)
export DISPLAY=":$n"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$TMP/run XDG_CONFIG_HOME=$TMP/config XDG_DATA_HOME=$TMP/data
export XDG_CACHE_HOME=$TMP/cache
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$TMP/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1

# VESTRUM_BASE=PATH adds another build of the program (the one before a change) to the runs.
PROGRAMS=(vestrum featherpad mousepad)
[ -n "${VESTRUM_BASE:-}" ] && PROGRAMS=(vestrum vestrum-base featherpad mousepad)

# Each program on a fresh settings folder every run, so no run inherits another's state.
run() {
    local name=$1 file=$2
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    case $name in
        vestrum) GUI_START_KEYS=ctrl+Prior GUI_END_KEYS="ctrl+Next End" \
            "$PY" "$ROOT/bench/gui_measure.py" vestrum "$KEYS" "$VESTRUM" "$file" ;;
        vestrum-base) GUI_START_KEYS=ctrl+Prior GUI_END_KEYS="ctrl+Next End" \
            "$PY" "$ROOT/bench/gui_measure.py" vestrum-base "$KEYS" "$VESTRUM_BASE" "$file" ;;
        featherpad) "$PY" "$ROOT/bench/gui_measure.py" featherpad "$KEYS" featherpad "$file" ;;
        mousepad) "$PY" "$ROOT/bench/gui_measure.py" mousepad "$KEYS" \
            dbus-run-session -- mousepad "$file" ;;
    esac
}

OUT=${OUT:-$TMP/results.jsonl}
for text in big empty; do
    for ((r = 1; r <= RUNS; r++)); do
        for name in "${PROGRAMS[@]}"; do
            if [ "$text" = big ]; then
                # featherpad opens no file over 100 MiB: the UTF-8 form (177 MiB) is one.
                file=$TEXT8
                [[ $name = vestrum* || $name = featherpad ]] && file=$TEXT
            else
                file=$TMP/empty.txt
            fi
            line=$(run "$name" "$file" || echo "{\"program\": \"$name\", \"failed\": true}")
            echo "{\"text\": \"$text\", \"run\": $r, \"result\": $line}" | tee -a "$OUT"
        done
    done
done

# Medians per program and text.
"$PY" - "$OUT" <<'EOF'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
print("\n| text | program | first page s | PgDn ms (median of 5 x runs) | lag after last key s | VmRSS MB | VmHWM MB |")
print("|---|---|---|---|---|---|---|")
for text in ("big", "empty"):
    for prog in ("vestrum", "vestrum-base", "featherpad", "mousepad"):
        rs = [r["result"] for r in rows if r["text"] == text and r["result"]["program"] == prog
              and not r["result"].get("failed")]
        if not rs:
            continue
        med = lambda k: statistics.median(r[k] for r in rs)
        pg = statistics.median(p for r in rs for p in r["pgdn"])
        print(f"| {text} | {prog} | {med('first_page'):.2f} | {pg*1000:.0f} | {med('lag'):.3f} |"
              f" {med('rss_kb')/1024:.0f} | {med('hwm_kb')/1024:.0f} |")
EOF
