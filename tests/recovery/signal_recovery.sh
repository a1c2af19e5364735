#!/usr/bin/env bash
# A signal ends the program without a question and keeps a modified text in its draft at once;
# the next start offers it back: Yes puts it in the editor, No discards it. Driven through the scenario player.
set -euo pipefail
play=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
fail() { echo "FAIL: $*"; exit 1; }
# The draft a signal left behind ("" when none).
draft() { ls "$XDG_DATA_HOME"/Vestrum/drafts/draft-* 2>/dev/null | head -n 1; }

# Runs the player on a script fed through a pipe, then sends it a signal while it waits.
run_and_signal() {
    local signal=$1 script=$2
    mkfifo "$work/in"
    "$play" - < "$work/in" > "$work/out" 2>&1 &
    local pid=$!
    exec 7> "$work/in"
    printf '%b' "$script" >&7
    # Until the player has done the commands: the draft must hold all of them.
    sleep 0.5
    kill "-$signal" "$pid"
    local status=0
    wait "$pid" || status=$?
    exec 7>&-
    rm -f "$work/in"
    [ "$status" -eq 0 ] || fail "the player ended with $status after SIG$signal"
}

# SIGTERM with a modified text: nothing asked, the text kept privately.
run_and_signal TERM 'mode cyrillic\ntype privet\\nmir\n'
[ -f "$(draft)" ] || fail "no draft after SIGTERM"
[ "$(stat -c %a "$(draft)")" = 600 ] || fail "the draft is readable by others"
out=$(printf 'answer yes\ndump\n' | "$play" -)
echo "$out" | grep -q '"lines": \["привет", "мир"\]' || fail "Yes did not bring the text back: $out"
echo "$out" | grep -q '"modified": true' || fail "the recovered text is not marked modified"
echo "$out" | grep -q 'Recover the unsaved text from ' || fail "no question was asked: $out"
# Yes made it the new instance's draft, which its normal end removed.
[ -z "$(draft)" ] || fail "a draft stayed after Yes: $(draft)"

# SIGHUP (a logout) likewise; No discards the text and the file.
run_and_signal HUP 'type abc\n'
[ -f "$(draft)" ] || fail "no draft after SIGHUP"
out=$(printf 'answer no\ndump\n' | "$play" -)
echo "$out" | grep -q '"lines": \[""\]' || fail "No kept the text: $out"
[ -z "$(draft)" ] || fail "the draft stayed after No"

# The recovered text keeps its form: a UTF-8 file with its mark saves as UTF-8 with the mark.
printf '\xef\xbb\xbf\xd1\x91\n' > "$work/utf8.txt"
run_and_signal TERM "dialog $work/utf8.txt\ncommand ID_FILE_OPEN\nkey End\ntype 1\n"
out=$(printf 'answer yes\ndump\ncommand ID_FILE_SAVE\n' | "$play" -)
echo "$out" | grep -q '"status": \[[^]]*"UTF-8 BOM"\]' || fail "the recovered text lost its form: $out"
[ "$(od -An -tx1 "$work/utf8.txt" | tr -d ' \n')" = efbbbfd191310a ] ||
    fail "the recovered text was not saved as UTF-8 with its mark: $(od -An -tx1 "$work/utf8.txt")"

# An unmodified text leaves nothing behind, and the next start asks nothing.
run_and_signal TERM 'dump\n'
[ -z "$(draft)" ] || fail "a draft for an unmodified text"
out=$(printf 'dump\n' | "$play" -) || fail "a question was asked with nothing to recover"
echo "signal recovery: 4 cases passed"
