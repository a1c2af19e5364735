# Case: UTF-8 files in the real editor (ASCII mode) save back in their own form, mark and break kept;
# Alt+U gives the mode's form; Save As writes the UTF-8 chosen in its Encoding row; a file with
# characters Windows-1251 lacks asks first; a recovered text keeps its form.
e2e_start_session

# Hex of the bytes printf makes of its argument (escapes allowed), and of UTF-8 text in another encoding.
hex_of() { printf "$1" | e2e_hex; }
hex_in() { printf "$2" | iconv -f UTF-8 -t "$1" | e2e_hex; }

# Waits until Save has put a new file in place of the old one (a save writes a temporary file and
# renames it over the old, so the inode changes even when the bytes do not).
wait_replaced() {
    local file=$1 old=$2 i
    for ((i = 0; i < 50; i++)); do
        [ "$(stat -c %i "$file" 2>/dev/null)" != "$old" ] && return 0
        sleep 0.1
    done
    return 1
}

# The whole text as another program pastes it (lines joined by LF).
copy_all() {
    e2e_key alt+a ctrl+Insert
    e2e_wait_clip "$1"
}

wait_question() { e2e_wait_window '^Vestrum$' 10; }
question_shown() {
    [ -n "$(timeout 5 xdotool search --all --onlyvisible --pid "$E2E_EDITOR_PID" --name '^Vestrum$' 2>/dev/null)" ]
}
question_still_open() { sleep 0.5 && question_shown; }
question_closed() {
    local i
    for ((i = 0; i < 50; i++)); do
        question_shown || return 0
        sleep 0.1
    done
    return 1
}

# A UTF-8 file with LF breaks and a blank line, no mark: an edit saves as UTF-8 with LF again;
# then Alt+U (Unicode mode) saves UTF-16LE with CR LF, and Alt+U back saves Windows-1251.
lf="$E2E_WORK/lf.txt"
printf 'привет\n\nмир\n' >"$lf"
e2e_start_editor lf.txt
e2e_key End space alt+c
e2e_type da
e2e_key alt+c ctrl+s
want=$(hex_of 'привет да\n\nмир\n')
check_eq "UTF-8 with LF saved as UTF-8 with LF, blank line kept, no mark" "$want" \
    "$(e2e_wait_file_hex "$lf" "$want")"
e2e_key alt+u ctrl+s
want="ff fe $(hex_in UTF-16LE 'привет да\r\n\r\nмир\r\n')"
check_eq "after Alt+U into Unicode mode Save writes UTF-16LE" "$want" "$(e2e_wait_file_hex "$lf" "$want")"
e2e_key alt+u ctrl+s
want=$(hex_in CP1251 'привет да\r\n\r\nмир\r\n')
check_eq "after Alt+U back into ASCII mode Save writes Windows-1251" "$want" \
    "$(e2e_wait_file_hex "$lf" "$want")"
e2e_key alt+F4
check_exits "the saved text closes without a question"

# With the mark and CR LF: a character typed and deleted, then Save, gives the same bytes.
bom="$E2E_WORK/bom.txt"
printf '\xef\xbb\xbfпривет\r\n\r\nмир\r\n' >"$bom"
cp "$bom" "$E2E_TMP/bom.orig"
e2e_start_editor bom.txt
e2e_key End
e2e_type x
e2e_key BackSpace
inode=$(stat -c %i "$bom")
e2e_key ctrl+s
wait_replaced "$bom" "$inode" && e2e_pass "Save replaced the marked file" ||
    e2e_fail "Save replaced the marked file"
check_eq "a marked CR LF file saves unchanged to the byte" "$(e2e_hex <"$E2E_TMP/bom.orig")" \
    "$(e2e_hex <"$bom")"

# SIGTERM keeps the modified text with its form: recovered, it saves with the mark and CR LF.
# The signal follows only once the edit has arrived (a slow build may still be on its way).
e2e_type x
e2e_key alt+a ctrl+Insert
check_eq "the edit arrived" "$(printf 'приветx\n\nмир\n' | e2e_hex)" \
    "$(e2e_wait_clip $'приветx\n\nмир\n')"
kill -TERM "$E2E_EDITOR_PID"
check_exits "SIGTERM ends the program"
e2e_launch_editor
box=$(wait_question)
if [ -n "$box" ]; then
    e2e_activate "$box"
    e2e_key y
    check_eq "Yes brings back the file's name" "bom.txt - Vestrum" "$(e2e_wait_title 'bom.txt - Vestrum')"
    e2e_activate "$E2E_WIN"
    e2e_key ctrl+s
    want=$(hex_of '\xef\xbb\xbfприветx\r\n\r\nмир\r\n')
    check_eq "the recovered text saves as UTF-8 with its mark and CR LF" "$want" \
        "$(e2e_wait_file_hex "$bom" "$want")"
else
    e2e_fail "the next start offers the text back"
fi

# Save As on a new text typed in ASCII mode, UTF-8 chosen with the keyboard: UTF-8 with LF, and
# the next Save keeps that form.
docs="$E2E_TMP/docs"
mkdir -p "$docs"
e2e_key alt+f n alt+c
e2e_type privet
e2e_key Return
e2e_type mir
e2e_key alt+c ctrl+s
dialog=$(e2e_wait_window '^Save As$')
if [ -n "$dialog" ]; then
    e2e_activate "$dialog"
    e2e_key ctrl+a
    e2e_type "$docs/new.txt"
    # The Encoding row follows the file types in the dialog's Tab order; its last item is UTF-8.
    e2e_key Tab Tab End Return
    check_eq "title after Save As" "new.txt - Vestrum" "$(e2e_wait_title 'new.txt - Vestrum')"
    want=$(hex_of 'привет\nмир')
    check_eq "Save As with UTF-8 chosen writes UTF-8 with LF" "$want" \
        "$(e2e_wait_file_hex "$docs/new.txt" "$want")"
    e2e_activate "$E2E_WIN"
    e2e_key exclam ctrl+s
    want=$(hex_of 'привет\nмир!')
    check_eq "the next Save writes UTF-8 again" "$want" "$(e2e_wait_file_hex "$docs/new.txt" "$want")"
else
    e2e_fail "Save on an untitled text opens Save As"
fi

# A file with characters Windows-1251 lacks asks first; Escape does not answer, No keeps the old
# text, Yes opens it with one "?" for each.
printf 'é漢😀\n' >"$docs/lacks.txt"
open_lacking() {
    e2e_key alt+f o
    local dialog
    dialog=$(e2e_wait_window '^Open$')
    [ -n "$dialog" ] || { e2e_fail "the Open dialog appeared"; return 1; }
    e2e_activate "$dialog"
    e2e_key ctrl+a
    e2e_type "$docs/lacks.txt"
    e2e_key Return
    box=$(wait_question)
    [ -n "$box" ] || { e2e_fail "opening the file asks"; return 1; }
    e2e_activate "$box"
}
if open_lacking; then
    e2e_key Escape
    question_still_open && e2e_pass "Escape leaves the question open" ||
        e2e_fail "Escape leaves the question open"
    e2e_key n
    question_closed && e2e_pass "No answers the question" || e2e_fail "No answers the question"
    check_eq "No keeps the old file's name" "new.txt - Vestrum" "$(e2e_title)"
    e2e_activate "$E2E_WIN"
    check_eq "No keeps the old text" "$(hex_of 'привет\nмир!')" "$(copy_all $'привет\nмир!')"
fi
if open_lacking; then
    e2e_key y
    check_eq "Yes opens the file" "lacks.txt - Vestrum" "$(e2e_wait_title 'lacks.txt - Vestrum')"
    e2e_activate "$E2E_WIN"
    check_eq "each lacking character reads as one \"?\"" "$(hex_of '???\n')" "$(copy_all $'???\n')"
fi
e2e_key alt+F4
check_exits "the opened text closes without a question"
