# Case: a file another program changed is offered again at activation, and a kill -9 during a big save leaves the old file whole and a temporary file that the next start removes.
e2e_start_session 360
wait_question() { e2e_wait_window '^Vestrum$' 10; }
drafts="$XDG_DATA_HOME/Vestrum/drafts"

# Another program's window takes the focus (the editor's application becomes inactive) until
# back_to_editor gives it back.
other_window() {
    display -title vestrum-e2e-other -size 120x80 xc:gray >/dev/null 2>&1 &
    OTHER_PID=$!
    E2E_PIDS+=("$OTHER_PID")
    local other
    other=$(e2e_find_window '^vestrum-e2e-other$' 10 any)
    [ -n "$other" ] || e2e_die "the other window did not appear"
    e2e_activate "$other"
    sleep 0.3
}
back_to_editor() {
    # Not waited for: a question the activation asks may take the focus from the window at once.
    timeout 5 xdotool windowactivate "$E2E_WIN" >/dev/null 2>&1
    sleep 0.3
    kill "$OTHER_PID" 2>/dev/null
    wait "$OTHER_PID" 2>/dev/null
}

# Reload at activation: the caret stays on its line.
file="$E2E_TMP/notes.txt"
printf 'one\r\ntwo two\r\nthree' >"$file"
e2e_start_editor "$file"
check_eq "the file opened" "notes.txt - Vestrum" "$(e2e_wait_title 'notes.txt - Vestrum')"
e2e_key Down End
other_window
printf 'ONE\r\nTWO\r\nTHREE\r\nFOUR' >"$file"
back_to_editor
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "activation after another program's change asks to reload"
    [ -n "${E2E_SCREENSHOT:-}" ] && import -window root "$E2E_SCREENSHOT"
    e2e_activate "$box"
    e2e_key y
    e2e_activate "$E2E_WIN"
    e2e_key alt+a ctrl+Insert
    check_eq "Yes read the file again" "$(printf 'ONE\nTWO\nTHREE\nFOUR' | e2e_hex)" \
        "$(e2e_wait_clip $'ONE\nTWO\nTHREE\nFOUR')"
    # The caret was at the end of line 2: it is on line 2 still, at its (shorter) end.
    e2e_key ctrl+Prior Down End
    e2e_type X
    e2e_key ctrl+s
    want=$(printf 'ONE\r\nTWOX\r\nTHREE\r\nFOUR' | e2e_hex)
    check_eq "the caret stayed on its line" "$want" "$(e2e_wait_file_hex "$file" "$want")"
else
    e2e_fail "activation after another program's change asks to reload"
fi
# The same change is not asked about again.
other_window
back_to_editor
sleep 0.5
check_eq "a saved text's own save is not another program's change" "" "$(e2e_find_window '^Vestrum$' 1)"
# A modified text is asked about at Save, not at activation; No writes nothing.
e2e_type Y
other_window
printf 'their text' >"$file"
back_to_editor
sleep 0.5
check_eq "a modified text is not asked about at activation" "" "$(e2e_find_window '^Vestrum$' 1 2>/dev/null)"
e2e_key ctrl+s
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "Save of a file another program changed asks first"
    [ -n "${E2E_SCREENSHOT_SAVE:-}" ] && import -window root "$E2E_SCREENSHOT_SAVE"
    e2e_activate "$box"
    e2e_key n
    sleep 0.5
    check_eq "No writes nothing" "their text" "$(cat "$file")"
    # Still modified: closing asks whether to save it.
    e2e_activate "$E2E_WIN"
    e2e_key alt+F4
    box=$(wait_question)
    if [ -n "$box" ]; then
        e2e_pass "No keeps the text modified"
        e2e_activate "$box"
        e2e_key n
    else
        e2e_fail "No keeps the text modified"
    fi
else
    e2e_fail "Save of a file another program changed asks first"
fi
check_exits "the editor ends"

# kill -9 in the middle of a 500 MB save.
big="$E2E_TMP/big.txt"
yes 'a line of the big text that is being saved when the program dies' | head -c 500000000 >"$big"
sum=$(md5sum <"$big")
e2e_start_editor "$big"
check_eq "the big file opened" "big.txt - Vestrum" "$(e2e_wait_title 'big.txt - Vestrum' 120)"
e2e_type z
e2e_key ctrl+s
temp=""
for ((i = 0; i < 1500; i++)); do
    temp=$(find "$E2E_TMP" -maxdepth 1 -name ".big.txt.vestrum-$E2E_EDITOR_PID-*" -size +20M 2>/dev/null | head -n 1)
    [ -n "$temp" ] && break
    sleep 0.02
done
if [ -n "$temp" ]; then
    kill -KILL "$E2E_EDITOR_PID"
    e2e_wait_exit "$E2E_EDITOR_PID" 10
    e2e_pass "the save writes a temporary file named for the program and its process"
    [ -f "$temp" ] && e2e_pass "the kill left the temporary file" || e2e_fail "the kill left the temporary file"
    check_eq "the record of the save names it" 1 "$(grep -lF "$temp" "$drafts"/save-* 2>/dev/null | wc -l)"
    check_eq "the old file is whole" "$sum" "$(md5sum <"$big")"
    e2e_start_editor
    for ((i = 0; i < 50; i++)); do
        [ -e "$temp" ] || break
        sleep 0.1
    done
    [ -e "$temp" ] && e2e_fail "the next start removed the temporary file" ||
        e2e_pass "the next start removed the temporary file"
    check_eq "and the record" "" "$(ls "$drafts" | grep '^save-')"
    check_eq "the old file is still whole" "$sum" "$(md5sum <"$big")"
else
    e2e_fail "a temporary file appeared while saving 500 MB"
fi
rm -f "$big"
