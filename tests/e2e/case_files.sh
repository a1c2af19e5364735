# Case: Save As writes both file forms through Qt's dialog, and the files open again by dialog and command line.
e2e_start_session

# The files go to a folder other than the editor's current one, so the dialogs' folder matters.
docs="$E2E_TMP/docs"
mkdir -p "$docs"
ascii_bytes="ef f0 e8 e2 e5 f2 0d 0a ec e8 f0"
unicode_bytes="ff fe 3f 04 40 04 38 04 32 04 35 04 42 04 0d 00 0a 00 3c 04 38 04 40 04"

e2e_start_editor
e2e_key alt+c
e2e_type privet
e2e_key Return
e2e_type mir
e2e_key ctrl+s
e2e_save_as_dialog "$docs/ascii.txt"
check_eq "title after Save As" "ascii.txt - Vestrum" "$(e2e_wait_title 'ascii.txt - Vestrum')"
check_eq "ASCII form: Windows-1251, CR LF" "$ascii_bytes" "$(e2e_wait_file_hex "$docs/ascii.txt" "$ascii_bytes")"

e2e_key alt+u alt+f a
e2e_save_as_dialog "$docs/unicode.txt"
check_eq "title after the second Save As" "unicode.txt - Vestrum" "$(e2e_wait_title 'unicode.txt - Vestrum')"
check_eq "Unicode form: FF FE, UTF-16LE, CR LF" "$unicode_bytes" \
    "$(e2e_wait_file_hex "$docs/unicode.txt" "$unicode_bytes")"
check_eq "the ASCII file was left alone" "$ascii_bytes" "$(e2e_hex <"$docs/ascii.txt")"

e2e_key alt+F4
check_exits "unmodified text closes without a question"
# The folder the dialog ended in (the chosen file's folder) is where the next dialog starts.
check_eq "SaveDir is the saved file's folder" "$docs" "$(e2e_setting SaveDir)"

# Unicode mode is stored, so the Unicode file reads back from the command line.
e2e_start_editor "$docs/unicode.txt"
check_eq "title of a file named on the command line" "unicode.txt - Vestrum" "$(e2e_wait_title 'unicode.txt - Vestrum')"
e2e_key alt+a ctrl+Insert
check_eq "command-line file's text (lines joined by LF for other programs)" "$(printf 'привет\nмир' | e2e_hex)" \
    "$(e2e_wait_clip $'привет\nмир')"

# Back to ASCII, and the ASCII file through the Open dialog (the clipboard first holds something else).
e2e_key ctrl+Next End shift+Home ctrl+Insert
check_eq "the last line alone copied" "$(printf 'мир' | e2e_hex)" "$(e2e_wait_clip 'мир')"
e2e_key alt+u alt+f o
dialog=$(e2e_wait_window '^Open$')
if [ -n "$dialog" ]; then
    e2e_activate "$dialog"
    e2e_key ctrl+a
    e2e_type "$docs/ascii.txt"
    e2e_key Return
    check_eq "title after Open" "ascii.txt - Vestrum" "$(e2e_wait_title 'ascii.txt - Vestrum')"
    e2e_key alt+a ctrl+Insert
    check_eq "opened file's text" "$(printf 'привет\nмир' | e2e_hex)" "$(e2e_wait_clip $'привет\nмир')"
else
    e2e_fail "the Open dialog appeared"
fi
