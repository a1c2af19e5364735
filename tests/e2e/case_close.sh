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

# Whether the question box is still up after a moment.
question_still_open() {
    sleep 0.5
    [ -n "$(timeout 5 xdotool search --all --onlyvisible --pid "$E2E_EDITOR_PID" --name '^Vestrum$' 2>/dev/null)" ]
}

# A question with only Yes and No has no escape answer: Escape and its close box leave it open,
# and the text is still there after it.
e2e_start_editor
e2e_type keep
e2e_key alt+F4
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_activate "$box"
    e2e_key Escape
    question_still_open && e2e_pass "Escape leaves a Yes/No question open" ||
        e2e_fail "Escape leaves a Yes/No question open"
    e2e_click_close_box "$box"
    question_still_open && e2e_pass "the close box leaves a Yes/No question open" ||
        e2e_fail "the close box leaves a Yes/No question open"
    kill -0 "$E2E_EDITOR_PID" 2>/dev/null && e2e_pass "the program still runs" ||
        e2e_fail "the program still runs"
    # Yes, then a cancelled Save As: back to the text, which is all there.
    e2e_activate "$box"
    e2e_key y
    dialog=$(e2e_wait_window '^Save As$')
    [ -n "$dialog" ] && e2e_activate "$dialog" && e2e_key Escape
    e2e_activate "$E2E_WIN"
    e2e_key alt+a ctrl+Insert
    check_eq "the text is kept through Escape and the close box" "$(printf keep | e2e_hex)" \
        "$(e2e_wait_clip keep)"
else
    e2e_fail "closing a modified text asks"
fi

# A question with Cancel (New on a modified text) takes Escape and its close box as Cancel.
text=keep
for how in Escape close-box; do
    e2e_activate "$E2E_WIN"
    e2e_key alt+f n
    box=$(wait_question)
    if [ -z "$box" ]; then
        e2e_fail "New on a modified text asks ($how)"
        continue
    fi
    e2e_activate "$box"
    if [ "$how" = Escape ]; then e2e_key Escape; else e2e_click_close_box "$box"; fi
    question_still_open && e2e_fail "$how answers a question with Cancel" ||
        e2e_pass "$how answers a question with Cancel"
    e2e_activate "$E2E_WIN"
    e2e_key End
    # Typing again also makes the next New ask.
    e2e_type "-$how"
    text="$text-$how"
    e2e_key alt+a ctrl+Insert
    check_eq "$how on New keeps the text" "$(printf '%s' "$text" | e2e_hex)" "$(e2e_wait_clip "$text")"
done
e2e_key alt+F4
box=$(wait_question)
[ -n "$box" ] && e2e_activate "$box" && e2e_key n
check_exits "No at last ends the program"
