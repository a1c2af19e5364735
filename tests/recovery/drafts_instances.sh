#!/usr/bin/env bash
# Two instances at once, through the scenario player: each keeps its own draft, a running
# instance's draft is left alone, Open of a file another running instance has open asks first,
# kill -9 leaves a draft that the next start offers, and two instances ended together keep both.
set -euo pipefail
play=$1
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data"
drafts="$XDG_DATA_HOME/Vestrum/drafts"
fail() { echo "FAIL: $*"; exit 1; }
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a player that runs what is written to descriptor $2 ("a" or "b"), its output in
# $work/<name>.out; its pid is in $work/<name>.pid.
start_player() {
    local name=$1 fd=$2
    rm -f "$work/$name.in"
    mkfifo "$work/$name.in"
    "$play" - <"$work/$name.in" >"$work/$name.out" 2>&1 &
    echo $! >"$work/$name.pid"
    pids+=($!)
    eval "exec $fd>\"$work/$name.in\""
}
# Waits until the player's output has n lines.
wait_lines() {
    local name=$1 n=$2 i
    for ((i = 0; i < 100; i++)); do
        [ "$(wc -l <"$work/$name.out")" -ge "$n" ] && return 0
        sleep 0.05
    done
    fail "$name gave no line $n: $(cat "$work/$name.out")"
}
count_drafts() { find "$drafts" -name 'draft-*' ! -name '*.part' 2>/dev/null | wc -l; }

printf 'abc' >"$work/shared.txt"

# A opens the file and types; its draft comes 2 s (of its clock) after the typing stops.
start_player a 7
printf 'dialog %s\ncommand ID_FILE_OPEN\nkey End\ntype DEF\nwait 2\ndrafts\n' "$work/shared.txt" >&7
wait_lines a 1
grep -q '"lines": \["abcDEF"\]' "$work/a.out" || fail "A's draft: $(cat "$work/a.out")"
grep -q '"name": "lock-' "$work/a.out" || fail "A keeps no lock record: $(cat "$work/a.out")"

# B starts while A runs: A's draft is not offered, and B opening the same file asks; No opens
# nothing, Yes opens it.
out=$(printf 'dialog %s\nanswer no\ncommand ID_FILE_OPEN\ndump\ndialog %s\nanswer yes\ncommand ID_FILE_OPEN\ndump\n' \
    "$work/shared.txt" "$work/shared.txt" | "$play" -) || fail "B: $out"
first=$(echo "$out" | sed -n 1p)
second=$(echo "$out" | sed -n 2p)
echo "$first" | grep -qF "\"messages\": [\"$work/shared.txt\\nis open in another Vestrum window.\\nOpen it anyway ?\"]" ||
    fail "B was not asked about the file A has open: $first"
echo "$first" | grep -q '"title": "Untitled - Vestrum"' || fail "No opened the file: $first"
echo "$second" | grep -q '"lines": \["abc"\]' || fail "Yes did not open the file: $second"
[ "$(count_drafts)" = 1 ] || fail "B touched A's draft: $(ls "$drafts")"

# Through another name (a symbolic link) the file is the same file.
ln -s "$work/shared.txt" "$work/link.txt"
out=$(printf 'dialog %s\nanswer no\ncommand ID_FILE_OPEN\ndump\n' "$work/link.txt" | "$play" -)
echo "$out" | grep -q 'is open in another Vestrum window' || fail "a link to A's file was not asked about: $out"

# kill -9: nothing runs on the way out; the draft stays and the next start offers it, its file
# named. Its lock record is of no use any more.
kill -9 "$(cat "$work/a.pid")"
wait "$(cat "$work/a.pid")" 2>/dev/null || true
exec 7>&-
out=$(printf 'answer yes\ndump\n' | "$play" -) || fail "the start after kill -9: $out"
echo "$out" | grep -qF "\"messages\": [\"$work/shared.txt\\nRecover the unsaved text from " ||
    fail "the draft of the killed instance was not offered: $out"
echo "$out" | grep -q '"lines": \["abcDEF"\]' || fail "Yes did not bring the killed instance's text: $out"
[ "$(count_drafts)" = 0 ] || fail "a draft stayed after Yes and a normal end: $(ls "$drafts")"
[ -z "$(find "$drafts" -name 'lock-*')" ] || fail "the killed instance's lock record stayed: $(ls "$drafts")"

# Two instances ended together by SIGTERM keep both texts; the starts after offer one each.
start_player a 7
start_player b 8
printf 'type first\n' >&7
printf 'type second\n' >&8
sleep 0.5
kill -TERM "$(cat "$work/a.pid")" "$(cat "$work/b.pid")"
wait "$(cat "$work/a.pid")" "$(cat "$work/b.pid")" || true
exec 7>&- 8>&-
[ "$(count_drafts)" = 2 ] || fail "two instances ended together did not keep two drafts: $(ls "$drafts")"
one=$(printf 'answer yes\ndump\n' | "$play" -)
two=$(printf 'answer yes\ndump\n' | "$play" -)
both=$( (echo "$one" | grep -o '"lines": \["[a-z]*"\]'; echo "$two" | grep -o '"lines": \["[a-z]*"\]') | sort | tr '\n' ' ')
[ "$both" = '"lines": ["first"] "lines": ["second"] ' ] || fail "the two texts did not both come back: $both"

# A draft with nothing readable is set aside, and the message names where it is kept.
printf 'Vestrum recovery 3\n12' >"$drafts/draft-999999-1"
out=$(printf 'dump\n' | "$play" -)
echo "$out" | grep -qF "It is kept as $drafts/draft-999999-1.damaged" || fail "no message for the damaged draft: $out"
[ -f "$drafts/draft-999999-1.damaged" ] || fail "the damaged draft was not kept"
out=$(printf 'dump\n' | "$play" -)
echo "$out" | grep -q '"messages": \[\]' || fail "the damaged draft was reported twice: $out"
echo "drafts with two instances: 6 cases passed"
