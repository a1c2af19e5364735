# Case: SIGTERM or SIGHUP ends the real program with nothing asked and keeps a modified text, with
# its file's name; the next start offers it back: Yes puts it in the editor, No discards it.
e2e_start_session
recovery="$XDG_DATA_HOME/Vestrum/recovery"
wait_question() { e2e_wait_window '^Vestrum$' 10; }

# What the program's data folder holds (its drafts folder, made at every start, only when it is
# not empty).
kept_files() {
    find "$XDG_DATA_HOME/Vestrum" -mindepth 1 -not -path "$XDG_DATA_HOME/Vestrum/drafts" \
        -printf '%P\n' 2>/dev/null
}

# What the program's data folder holds once the answer has taken effect (empty: nothing kept).
kept_after_answer() {
    local i
    for ((i = 0; i < 50; i++)); do
        [ -e "$recovery" ] || break
        sleep 0.1
    done
    kept_files
}

# The whole text as another program pastes it.
copy_all() {
    e2e_key alt+a ctrl+Insert
    e2e_wait_clip "$1"
}

# SIGTERM on a modified named text, then Yes at the next start.
printf 'abc' >"$E2E_TMP/named.txt"
e2e_start_editor "$E2E_TMP/named.txt"
e2e_key End
e2e_type def
check_eq "the edit arrived" "$(printf abcdef | e2e_hex)" "$(copy_all abcdef)"
kill -TERM "$E2E_EDITOR_PID"
check_exits "SIGTERM ends the program without a question"
check_eq "the recovery file is private" 600 "$(stat -c %a "$recovery" 2>/dev/null)"
check_eq "the file itself is untouched" "$(printf abc | e2e_hex)" "$(e2e_hex <"$E2E_TMP/named.txt")"
e2e_launch_editor
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "the next start offers the text back"
    e2e_activate "$box"
    e2e_key y
    check_eq "Yes brings back its file's name" "named.txt - Vestrum" "$(e2e_wait_title 'named.txt - Vestrum')"
    e2e_activate "$E2E_WIN"
    check_eq "Yes brings back the text" "$(printf abcdef | e2e_hex)" "$(copy_all abcdef)"
    check_eq "the offer is made once" "" "$(kept_after_answer)"
    # Saving goes to the named file, as for the text it was.
    e2e_key ctrl+s
    check_eq "Save writes the recovered text to its file" "$(printf abcdef | e2e_hex)" \
        "$(e2e_wait_file_hex "$E2E_TMP/named.txt" "$(printf abcdef | e2e_hex)")"
else
    e2e_fail "the next start offers the text back"
fi
kill -TERM "$E2E_EDITOR_PID"
check_exits "SIGTERM on a saved text ends the program"
check_eq "a saved text leaves nothing to recover" "" "$(kept_files)"

# SIGHUP (a logout) on an untitled text, then No at the next start.
e2e_start_editor
e2e_type xyz
check_eq "the typing arrived" "$(printf xyz | e2e_hex)" "$(copy_all xyz)"
kill -HUP "$E2E_EDITOR_PID"
check_exits "SIGHUP ends the program without a question"
[ -f "$recovery" ] && e2e_pass "SIGHUP keeps the text" || e2e_fail "SIGHUP keeps the text"
e2e_launch_editor
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_activate "$box"
    e2e_key n
    check_eq "No discards the kept text" "" "$(kept_after_answer)"
    check_eq "No leaves the editor untitled" "Untitled - Vestrum" "$(e2e_title)"
    e2e_activate "$E2E_WIN"
    e2e_type q
    check_eq "No leaves an empty text" "$(printf q | e2e_hex)" "$(copy_all q)"
else
    e2e_fail "the next start offers the SIGHUP text back"
fi

# A signal while a question is open: the text is kept all the same, and nothing else is asked.
e2e_key alt+F4
box=$(wait_question)
if [ -n "$box" ]; then
    kill -TERM "$E2E_EDITOR_PID"
    check_exits "SIGTERM during the save question ends the program"
    [ -f "$recovery" ] && e2e_pass "the text of a question interrupted by a signal is kept" ||
        e2e_fail "the text of a question interrupted by a signal is kept"
else
    e2e_fail "closing a modified text asks"
fi
