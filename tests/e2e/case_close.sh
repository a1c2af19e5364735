# Case: closing a modified text asks Yes or No in a box captioned "Vestrum"; No discards, Yes saves, a cancelled save keeps it open.
e2e_start_session

# The question box, told apart from the main window ("… - Vestrum") and from Qt's hidden 1×1
# helper window of the same name by being visible with exactly this caption.
wait_question() { e2e_wait_window '^Vestrum$' 10; }

# No: the program ends and nothing is written.
e2e_start_editor
e2e_type abc
e2e_key alt+F4
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "closing a modified text asks"
    e2e_activate "$box"
    e2e_key n
    check_exits "No ends the program"
    check_eq "No writes nothing" "" "$(ls -A "$E2E_WORK")"
else
    e2e_fail "closing a modified text asks"
fi

# Yes on a named text saves it to its file, then the program ends.
printf 'abc' >"$E2E_TMP/named.txt"
e2e_start_editor "$E2E_TMP/named.txt"
e2e_key End
e2e_type def
e2e_key alt+F4
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_activate "$box"
    e2e_key y
    check_exits "Yes ends the program"
    check_eq "Yes saved the named file" "$(printf 'abcdef' | e2e_hex)" "$(e2e_hex <"$E2E_TMP/named.txt")"
else
    e2e_fail "closing a modified named text asks"
fi

# Yes on an untitled text opens Save As; cancelling it abandons the close, the text kept.
e2e_start_editor
e2e_type xyz
e2e_key alt+F4
box=$(wait_question)
[ -n "$box" ] && e2e_activate "$box" && e2e_key y
dialog=$(e2e_wait_window '^Save As$')
if [ -n "$dialog" ]; then
    e2e_pass "Yes on an untitled text opens Save As"
    e2e_activate "$dialog"
    e2e_key Escape
    if e2e_wait_exit "$E2E_EDITOR_PID" 2; then
        e2e_fail "a cancelled save keeps the program running"
    else
        e2e_pass "a cancelled save keeps the program running"
        check_eq "title still untitled" "Untitled - Vestrum" "$(e2e_title)"
        e2e_activate "$E2E_WIN"
        e2e_key Home shift+End ctrl+Insert
        check_eq "the text is kept" "$(printf xyz | e2e_hex)" "$(e2e_wait_clip xyz)"
        e2e_key alt+F4
        box=$(wait_question)
        [ -n "$box" ] && e2e_activate "$box" && e2e_key n
        check_exits "then No ends the program"
    fi
else
    e2e_fail "Yes on an untitled text opens Save As"
fi
