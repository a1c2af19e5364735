#!/usr/bin/env bash
# Whole-process comparison of vestrum-play with vim, cp and grep on 100 MB texts: time and peak memory.
#
# Usage: bench/compare.sh        (RUNS=N for N runs of each command, 5 at least; BUILD=DIR for
#                                 another build folder than build/)
# Every case runs its commands in turn, A B C A B C ..., so that a change of load on the machine
# falls on all of them alike. The files are read from the page cache in every run (they were just
# written), so the figures compare the programs, not the disk. The memory cases open texts that
# are hard on memory: one 100 MB line, a Tab for every space, 10 million empty lines, and a sparse
# file of 3 GiB (about 0.6 GB of files in the temporary folder, the sparse one taking no room).
set -euo pipefail
# Bash prints $EPOCHREALTIME with the locale's decimal mark; the C locale keeps it a point.
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
RUNS=${RUNS:-5}
if [ "$RUNS" -lt 5 ]; then
    echo "compare.sh: RUNS must be 5 or more" >&2
    exit 2
fi

# shellcheck source=../scripts/deps.sh
source "$ROOT/scripts/deps.sh"
# /usr/bin/time reports the peak memory; localedef makes the Windows-1251 locale grep needs.
[ -x /usr/bin/time ] || install_missing_packages time
command -v localedef >/dev/null || install_missing_packages locales
for tool in vim iconv python3 cmake; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is needed" >&2; exit 1; }
done
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if ! locale -a | grep -qix 'ru_RU.cp1251'; then
    "${sudo[@]}" localedef -i ru_RU -f CP1251 ru_RU.CP1251
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j"$(nproc)" --target vestrum-play >/dev/null
PLAY=$BUILD/tools/play/vestrum-play
BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt")
# An empty build type is the project's default, set in CMakeLists.txt.
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}

TMP=$(mktemp -d /tmp/vestrum-compare.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
echo "Generating the texts in $TMP ..." >&2
python3 "$ROOT/bench/make_corpus.py" "$TMP/corpus" >/dev/null
TEXT=$TMP/corpus/text-100MB.txt
TEXT16=$TMP/corpus/text-100MB-utf16.txt
TEXT8=$TMP/corpus/text-100MB-utf8.txt
# The texts of the memory cases: the 100 MB text as one line (its breaks taken out), with a Tab
# for every space, 10 million empty lines, and a sparse file of 3 GiB that is one hole.
LINE=$TMP/line-100MB.txt
TABS=$TMP/tabs-100MB.txt
EMPTY=$TMP/empty-10M.txt
SPARSE=$TMP/sparse-3G.txt
python3 - "$TEXT" "$LINE" "$TABS" "$EMPTY" <<'PY'
import sys
text = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(text.replace(b"\r\n", b""))
open(sys.argv[3], "wb").write(text.replace(b" ", b"\t"))
open(sys.argv[4], "wb").write(b"\r\n" * 10_000_000)
PY
truncate -s 3G "$SPARSE"
WORK=$TMP/work.txt
OUT=$TMP/out.txt
# The player looks for a recovered text in the data folder; an empty one of its own keeps a
# stale recovery file of the user's out of the runs, and the user's folder untouched.
export XDG_DATA_HOME=$TMP/data
mkdir -p "$XDG_DATA_HOME"

# The word to find, as the texts hold it; vim with enc=cp1251 and grep in the Windows-1251
# locale take their pattern in that code page too.
WORD=ЯБЛОКОКОНЕЦ
WORD1251=$(printf '%s' "$WORD" | iconv -f UTF-8 -t CP1251)
VIM=(vim -u NONE -i NONE -N -es)
VIM1251=(--cmd 'set enc=cp1251 fencs=cp1251 ffs=dos')
VIM16=(--cmd 'set enc=cp1251 fencs=ucs-bom ffs=dos')
# vim's own settings for UTF-8: a UTF-8 locale makes its encoding utf-8 (the C locale of this
# script would make it latin1).
VIM8=(env LC_ALL=C.UTF-8 "${VIM[@]}")

printf 'menu ID_EDIT_UNDO\n' >"$TMP/open.play"
printf 'command ID_FILE_SAVE\n' >"$TMP/save.play"
# The mode is a stored setting read at the start, so it is in place before the file is opened.
printf 'setting UniFlag 1\ncommand ID_FILE_SAVE\n' >"$TMP/save16.play"
# The Copy command is enabled only when Find has selected the word: a one-word check of each run.
printf 'find %s\nmenu ID_EDIT_COPY\n' "$WORD" >"$TMP/find.play"

# The Find of the player selects the right word: checked once, outside the timing, from a dump of
# the whole text (the only output of the player that shows the selection).
printf 'find %s\ndump\n' "$WORD" >"$TMP/finddump.play"
"$PLAY" "$TMP/finddump.play" "$TEXT" | python3 -c '
import json, sys
text = open(sys.argv[1], "rb").read()
at = text.find(sys.argv[2].encode("cp1251"))
line = text.count(b"\r\n", 0, at) + 1
col = at - (text.rfind(b"\n", 0, at) + 1)
state = json.loads(sys.stdin.read())
line_text = state["lines"][line - 1]
sel = state["selection"]
if not sel or sel[0] != line or sel[2] != line or sel[1] != col \
        or line_text[sel[1]:sel[3]] != sys.argv[2]:
    sys.exit(f"compare.sh: Find selected {sel}, the word is at line {line}, column {col}")
' "$TEXT" "$WORD"

# Each run's preparation and check, outside the timing: a save must leave the same bytes as the
# text (so that every program does the same work), a search must find the word.
prepare() {
    case $1 in
        vestrum-save) cp "$TEXT" "$WORK" ;;
        vestrum-save16) cp "$TEXT16" "$WORK" ;;
        vestrum-save8) cp "$TEXT8" "$WORK" ;;
        # The durable copy over an existing file, which goes as a save's old file goes.
        dd-over) cp "$TEXT" "$OUT" ;;
        *) rm -f "$OUT" ;;
    esac
}
check() {
    case $1 in
        vestrum-save) cmp -s "$WORK" "$TEXT" ;;
        vestrum-save16) cmp -s "$WORK" "$TEXT16" ;;
        vestrum-save8) cmp -s "$WORK" "$TEXT8" ;;
        vim-save | cp-save | dd-save | dd-over) cmp -s "$OUT" "$TEXT" ;;
        vim-save16 | cp-save16) cmp -s "$OUT" "$TEXT16" ;;
        vim-save8 | cp-save8) cmp -s "$OUT" "$TEXT8" ;;
        vestrum-find) [ "$(cat "$TMP/stdout")" = enabled ] ;;
        grep-find) [ "$(cat "$TMP/stdout")" = 1 ] ;;
        *) true ;;
    esac
}
command_of() {
    case $1 in
        vestrum-open) CMD=("$PLAY" "$TMP/open.play" "$TEXT") ;;
        vim-open) CMD=("${VIM[@]}" "${VIM1251[@]}" -c 'q!' "$TEXT") ;;
        vestrum-save) CMD=("$PLAY" "$TMP/save.play" "$WORK") ;;
        vim-save) CMD=("${VIM[@]}" "${VIM1251[@]}" -c "w! $OUT" -c 'q!' "$TEXT") ;;
        cp-save) CMD=(cp "$TEXT" "$OUT") ;;
        # A copy flushed to the disk before it ends, as a save is: the limit of a durable save.
        dd-save) CMD=(dd if="$TEXT" of="$OUT" bs=1M conv=fsync status=none) ;;
        dd-over) CMD=(dd if="$TEXT" of="$OUT" bs=1M conv=fsync status=none) ;;
        vestrum-open-line) CMD=("$PLAY" "$TMP/open.play" "$LINE") ;;
        vestrum-open-tabs) CMD=("$PLAY" "$TMP/open.play" "$TABS") ;;
        vim-open-tabs) CMD=("${VIM[@]}" "${VIM1251[@]}" -c 'q!' "$TABS") ;;
        vestrum-open-empty) CMD=("$PLAY" "$TMP/open.play" "$EMPTY") ;;
        vim-open-empty) CMD=("${VIM[@]}" "${VIM1251[@]}" -c 'q!' "$EMPTY") ;;
        vestrum-open-sparse) CMD=("$PLAY" "$TMP/open.play" "$SPARSE") ;;
        vestrum-save16) CMD=("$PLAY" "$TMP/save16.play" "$WORK") ;;
        vim-save16) CMD=("${VIM[@]}" "${VIM16[@]}" -c "w! $OUT" -c 'q!' "$TEXT16") ;;
        cp-save16) CMD=(cp "$TEXT16" "$OUT") ;;
        # The player opens the file in its stored mode, and (once it reads UTF-8) as UTF-8.
        vestrum-save8) CMD=("$PLAY" "$TMP/save.play" "$WORK") ;;
        vim-save8) CMD=("${VIM8[@]}" -c "w! $OUT" -c 'q!' "$TEXT8") ;;
        cp-save8) CMD=(cp "$TEXT8" "$OUT") ;;
        vestrum-find) CMD=("$PLAY" "$TMP/find.play" "$TEXT") ;;
        # vim ends with status 1 when the search fails, which the run reports.
        vim-find) CMD=("${VIM[@]}" "${VIM1251[@]}" -c "/$WORD1251" -c 'q!' "$TEXT") ;;
        grep-find) CMD=(env LC_ALL=ru_RU.CP1251 grep -ic "$WORD1251" "$TEXT") ;;
    esac
}

# One timed run: the wall time from bash's microsecond clock around /usr/bin/time, which itself
# reports the peak resident memory (KiB) and the user and system CPU seconds.
run_once() {
    local name=$1 t0 t1
    prepare "$name"
    # Every run starts with nothing waiting for the disk: the copy a save starts from would
    # otherwise still be on its way there during the run, and only the vestrum save would pay.
    sync
    command_of "$name"
    t0=$EPOCHREALTIME
    if ! /usr/bin/time -f '%M %U %S' -o "$TMP/time" "${CMD[@]}" >"$TMP/stdout" 2>"$TMP/stderr"; then
        echo "compare.sh: $name failed:" >&2
        cat "$TMP/stderr" "$TMP/time" >&2
        exit 1
    fi
    t1=$EPOCHREALTIME
    if ! check "$name"; then
        echo "compare.sh: $name gave a wrong result" >&2
        exit 1
    fi
    echo "$name $t0 $t1 $(tail -n 1 "$TMP/time")" >>"$TMP/runs"
}

CASES=(
    "vestrum-open vim-open"
    "vestrum-save vim-save cp-save dd-save dd-over"
    "vestrum-save16 vim-save16 cp-save16"
    "vestrum-save8 vim-save8 cp-save8"
    "vestrum-find vim-find grep-find"
    "vestrum-open-line vestrum-open vestrum-open-tabs vim-open-tabs"
    "vestrum-open-empty vim-open-empty vestrum-open-sparse"
)
: >"$TMP/runs"
for case_names in "${CASES[@]}"; do
    read -r -a names <<<"$case_names"
    echo "Timing ${names[*]} ($RUNS runs each) ..." >&2
    for ((r = 0; r < RUNS; r++)); do
        for name in "${names[@]}"; do
            run_once "$name"
        done
    done
done

echo "Build: $BUILD ($BUILD_TYPE), $RUNS runs of each command, medians."
python3 - "$TMP/runs" "$(stat -c %s "$TEXT")" "$(stat -c %s "$TEXT16")" "$(stat -c %s "$TEXT8")" \
    "$(stat -c %s "$LINE")" "$(stat -c %s "$TABS")" "$(stat -c %s "$EMPTY")" \
    "$(stat -c %s "$SPARSE")" <<'EOF'
import statistics, sys
runs = {}
for row in open(sys.argv[1]):
    name, t0, t1, rss, user, system = row.split()
    runs.setdefault(name, []).append(
        (float(t1) - float(t0), int(rss) * 1024, float(user) + float(system)))
size = {"": int(sys.argv[2]), "16": int(sys.argv[3]), "8": int(sys.argv[4]),
        "line": int(sys.argv[5]), "tabs": int(sys.argv[6]), "empty": int(sys.argv[7]),
        "sparse": int(sys.argv[8])}

def med(name, k):
    return statistics.median(r[k] for r in runs[name])

def spread(name):
    # The median with the fastest and the slowest run: how much the load of the machine moved.
    times = [r[0] for r in runs[name]]
    return f"{statistics.median(times):.3f} ({min(times):.2f}–{max(times):.2f})"

def ratio(a, b):
    return f"{med(a, 0) / med(b, 0):.2f}"

rows = [
    ("open, 100 MB Windows-1251", "vestrum-open", "vim-open", None, ""),
    ("open + save, 100 MB Windows-1251", "vestrum-save", "vim-save", "cp-save", ""),
    ("open + save, 100 MB as UTF-16", "vestrum-save16", "vim-save16", "cp-save16", "16"),
    ("open + save, 100 MB as UTF-8", "vestrum-save8", "vim-save8", "cp-save8", "8"),
    ("open + Find, 100 MB Windows-1251", "vestrum-find", "vim-find", "grep-find", ""),
]
print()
print("| case | vestrum s | vim s | cp or grep s | vestrum/vim | vestrum/(cp or grep) |")
print("|---|---|---|---|---|---|")
for title, v, m, ref, _ in rows:
    print(f"| {title} | {spread(v)} | {spread(m)} | {spread(ref) if ref else '–'} | "
          f"{ratio(v, m)} | {ratio(v, ref) if ref else '–'} |")
print()
print("| case | durable copy (dd conv=fsync) s | vestrum / durable copy |")
print("|---|---|---|")
print(f"| open + save, 100 MB Windows-1251 | {spread('dd-save')} | {ratio('vestrum-save', 'dd-save')} |")
print(f"| the same, the copy over an existing file | {spread('dd-over')} | "
      f"{ratio('vestrum-save', 'dd-over')} |")
print()
print("| case | file MB | vestrum peak MB | vim peak MB | cp or grep peak MB "
      "| vestrum peak / file | vim peak / file | vestrum CPU s (user+sys) | vim CPU s |")
print("|---|---|---|---|---|---|---|---|---|")
for title, v, m, ref, form in rows:
    mb = size[form] / 1e6
    print(f"| {title} | {mb:.0f} | {med(v, 1) / 1e6:.0f} | {med(m, 1) / 1e6:.0f} | "
          f"{f'{med(ref, 1) / 1e6:.1f}' if ref else '–'} | {med(v, 1) / size[form]:.2f} | "
          f"{med(m, 1) / size[form]:.2f} | {med(v, 2):.2f} | {med(m, 2):.2f} |")
print()
print("| open of | file MB | vestrum s | vestrum peak MB | peak / file | vim s | vim peak MB |")
print("|---|---|---|---|---|---|---|")
for title, v, m, form in [
    ("the 100 MB text as one line", "vestrum-open-line", None, "line"),
    ("the same bytes in lines (the 100 MB text)", "vestrum-open", None, ""),
    ("the 100 MB text, a Tab for every space", "vestrum-open-tabs", "vim-open-tabs", "tabs"),
    ("10 million empty lines", "vestrum-open-empty", "vim-open-empty", "empty"),
    ("a sparse 3 GiB file (one hole)", "vestrum-open-sparse", None, "sparse"),
]:
    mb = size[form] / 1e6
    print(f"| {title} | {mb:.0f} | {spread(v)} | {med(v, 1) / 1e6:.0f} | "
          f"{med(v, 1) / size[form]:.3f} | {spread(m) if m else '–'} | "
          f"{f'{med(m, 1) / 1e6:.0f}' if m else '–'} |")
EOF
