# Case: the draft of the real program. Typing, a pause of more than 2 s, more typing, kill -9:
# the next start offers the draft, its file named, and Yes gives every character typed more than
# 2 s before the kill. A second window opening a file the first has open is asked first.
e2e_start_session
drafts="$XDG_DATA_HOME/Vestrum/drafts"
wait_question() { e2e_wait_window '^Vestrum$' 10; }
copy_all() {
    e2e_key alt+a ctrl+Insert
    e2e_wait_clip "$1"
}
# Waits until a draft holding the text is in the drafts folder; prints its name.
wait_draft_with() {
    local i f
    for ((i = 0; i < 100; i++)); do
        for f in "$drafts"/draft-*; do
            [ -f "$f" ] && grep -qF -- "$1" "$f" && { basename "$f"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

printf 'saved ' >"$E2E_TMP/kept.txt"
e2e_start_editor "$E2E_TMP/kept.txt"
e2e_key End
e2e_type 'typed before'
check_eq "the typing arrived" "$(printf 'saved typed before' | e2e_hex)" \
    "$(copy_all 'saved typed before')"
# The draft comes within 2 s after the typing stops; more than 2 s go by before the kill.
name=$(wait_draft_with 'typed before') && e2e_pass "the draft is written after the typing stops" ||
    e2e_fail "the draft is written after the typing stops"
check_eq "the draft is private" 600 "$(stat -c %a "$drafts/$name" 2>/dev/null)"
sleep 2.5
e2e_type ' and after'
kill -9 "$E2E_EDITOR_PID"
check_exits "kill -9 ends the program"
check_eq "the file itself is untouched" "$(printf 'saved ' | e2e_hex)" "$(e2e_hex <"$E2E_TMP/kept.txt")"

e2e_launch_editor
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "the next start offers the draft of the killed program"
    import -window root "$E2E_TMP/offer.png" 2>/dev/null && cp "$E2E_TMP/offer.png" "${E2E_SHOTS:-$E2E_TMP}/drafts-offer.png" 2>/dev/null
    e2e_activate "$box"
    e2e_key y
    check_eq "Yes brings back its file's name" "kept.txt - Vestrum" "$(e2e_wait_title 'kept.txt - Vestrum')"
    e2e_activate "$E2E_WIN"
    # Every character typed more than 2 s before the kill; what came after may be there too.
    text=$(e2e_key alt+a ctrl+Insert; sleep 0.5; e2e_clip)
    case "$text" in
        'saved typed before'*) e2e_pass "Yes gives every character typed more than 2 s before the kill" ;;
        *) e2e_fail "Yes gives every character typed more than 2 s before the kill (got '$text')" ;;
    esac
    [ -f "$drafts/$name" ] && e2e_fail "the offered draft stays after Yes" || e2e_pass "the offered draft goes after Yes"
else
    e2e_fail "the next start offers the draft of the killed program"
fi

# A second window on the same file: asked, and No opens nothing.
first_pid=$E2E_EDITOR_PID
e2e_launch_editor "$E2E_TMP/kept.txt"
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_pass "a second window opening the same file asks first"
    import -window root "$E2E_TMP/second.png" 2>/dev/null && cp "$E2E_TMP/second.png" "${E2E_SHOTS:-$E2E_TMP}/drafts-second.png" 2>/dev/null
    e2e_activate "$box"
    e2e_key n
    check_eq "No opens nothing" "Untitled - Vestrum" "$(e2e_wait_title 'Untitled - Vestrum')"
else
    e2e_fail "a second window opening the same file asks first"
fi
kill -TERM "$E2E_EDITOR_PID"
check_exits "the second window ends"
kill -TERM "$first_pid"
E2E_EDITOR_PID=$first_pid
check_exits "the first window ends"
