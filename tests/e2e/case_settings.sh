# Case: the two modes and the window rectangle survive a restart through the INI file.
e2e_start_session

window_rect() {
    printf '%s %s %s %s' "$(e2e_setting WinLeft)" "$(e2e_setting WinTop)" \
        "$(e2e_setting WinRight)" "$(e2e_setting WinBottom)"
}

e2e_start_editor
# First run: the default 150, 150 with 200 × 100 raised to the minimum 350 × 150, for the frame
# with its title bar.
check_eq "first run opens the frame at the default rectangle (left top right bottom)" \
    "150 150 500 300" "$(e2e_wait_frame '150 150 500 300')"
e2e_key alt+c alt+u
# File > Exit by its menu mnemonics; the text is unmodified, so nothing is asked.
e2e_key alt+f x
check_exits "Exit ends the program"
e2e_log "--- $E2E_INI"
cat "$E2E_INI" 2>/dev/null
e2e_log "---"
check_eq "CyrFlag stored" "1" "$(e2e_setting CyrFlag)"
check_eq "UniFlag stored" "1" "$(e2e_setting UniFlag)"
first_rect=$(window_rect)
# The rectangle stored is the frame's, as it lay on the screen.
check_eq "first run stores the default rectangle (left top right bottom)" "150 150 500 300" "$first_rect"

# Both modes are back: w types ш (Cyrillic), and the saved file has the Unicode form.
e2e_start_editor
e2e_type w
e2e_key shift+Home ctrl+Insert
check_eq "Cyrillic mode kept: w typed ш" "$(printf 'ш' | e2e_hex)" "$(e2e_wait_clip 'ш')"
e2e_key ctrl+s
e2e_save_as_dialog "$E2E_TMP/kept.txt"
check_eq "Unicode mode kept: the file is UTF-16LE" "ff fe 48 04" "$(e2e_wait_file_hex "$E2E_TMP/kept.txt" 'ff fe 48 04')"
e2e_key alt+F4
check_exits "the saved text closes without a question"

# Nobody moved or resized the window, so a restart must store the rectangle it read.
check_eq "window rectangle unchanged by a restart (left top right bottom)" "$first_rect" "$(window_rect)"
