# Case: the File menu lists the files last opened, newest first, by their mnemonics "&1", "&2"; choosing one opens it (the save question first), and one that is gone is reported and leaves the list.
e2e_start_session

docs="$E2E_TMP/docs"
mkdir -p "$docs"
printf 'first' >"$docs/first.txt"
printf 'second' >"$docs/second.txt"

# Each file named at start goes on top of the list.
e2e_start_editor "$docs/first.txt"
e2e_wait_title 'first.txt - Vestrum' >/dev/null
e2e_close_editor
check_exits "the first file's editor ends"
e2e_start_editor "$docs/second.txt"
e2e_wait_title 'second.txt - Vestrum' >/dev/null
e2e_close_editor
check_exits "the second file's editor ends"
check_eq "the newest file is the first recent one" "$docs/second.txt" "$(e2e_setting RecentFile1)"
check_eq "the older one follows" "$docs/first.txt" "$(e2e_setting RecentFile2)"

# A modified text: the save question first, then the older file by its number.
e2e_start_editor
e2e_type abc
e2e_key alt+f
sleep 0.5
# E2E_SCREENSHOT=FILE.png keeps a picture of the open File menu, to look at.
[ -n "${E2E_SCREENSHOT:-}" ] && import -window root "$E2E_SCREENSHOT"
e2e_key 2
box=$(e2e_wait_window '^Vestrum$' 10)
if [ -n "$box" ]; then
    e2e_pass "a recent file on a modified text asks first"
    e2e_activate "$box"
    e2e_key n
    check_eq "the chosen recent file opens" "first.txt - Vestrum" "$(e2e_wait_title 'first.txt - Vestrum')"
else
    e2e_fail "a recent file on a modified text asks first"
fi

# A file that is gone: the message, and the list forgets it.
rm -f "$docs/second.txt"
e2e_activate "$E2E_WIN"
e2e_key alt+f 2
box=$(e2e_wait_window '^Quorvel$' 10)
if [ -n "$box" ]; then
    e2e_pass "a recent file that is gone is reported"
    e2e_activate "$box"
    e2e_key Return
else
    e2e_fail "a recent file that is gone is reported"
fi
e2e_activate "$E2E_WIN"
e2e_close_editor
check_exits "the editor ends"
check_eq "the opened file is on top" "$docs/first.txt" "$(e2e_setting RecentFile1)"
check_eq "the gone file left the list" "" "$(e2e_setting RecentFile2)"

