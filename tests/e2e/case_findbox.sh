# Case: in Cyrillic mode the Find box types Cyrillic from Latin keys (chords, capitals, Alt+C there too), takes pasted text as it is, finds the word typed, and finds backward from the caret.
e2e_start_session

# A text file in the ASCII form: Windows-1251 bytes.
printf 'Привет, мир! Это моя книга, привет.' | iconv -f UTF-8 -t CP1251 >"$E2E_WORK/text.txt"
e2e_start_editor "$E2E_WORK/text.txt"
check_eq "the Cyrillic file opened" "text.txt - Vestrum" "$(e2e_wait_title 'text.txt - Vestrum')"

# Opens the Find dialog from the view and gives it the focus; prints its window.
open_find() {
    local dialog
    e2e_activate "$E2E_WIN"
    e2e_key ctrl+f
    dialog=$(e2e_wait_window '^Find$')
    [ -n "$dialog" ] || e2e_die "the Find dialog did not appear"
    e2e_activate "$dialog"
    printf '%s' "$dialog"
}

# The Find box's text, as its own copy (Ctrl+Insert) gives it to other programs, in hex; the
# caret is left at its end, nothing selected.
box_text() {
    e2e_key End shift+Home ctrl+Insert
    e2e_wait_clip "$1"
    e2e_key End
}

# The view's selection, copied from the main window, in hex.
view_selection() {
    e2e_activate "$E2E_WIN"
    e2e_key ctrl+Insert
    e2e_wait_clip "$1"
}

e2e_key alt+c
find=$(open_find)
e2e_type privet
check_eq "Latin keys type Cyrillic in the Find box" "$(printf 'привет' | e2e_hex)" "$(box_text 'привет')"
e2e_key End Return
check_eq "Find of the typed word selects it in the text" "$(printf 'Привет' | e2e_hex)" \
    "$(view_selection 'Привет')"

# Reopened, the box holds the last text all selected: a capital and a Ctrl chord replace it.
e2e_activate "$find"
e2e_key Escape
find=$(open_find)
e2e_type Mo
e2e_key ctrl+a
check_eq "Shift gives a capital, Ctrl+A gives я" "$(printf 'Моя' | e2e_hex)" "$(box_text 'Моя')"
e2e_key End Return
check_eq "Find of a word with a chord letter" "$(printf 'моя' | e2e_hex)" "$(view_selection 'моя')"

# Pasted text is never transliterated; the next key typed still is.
e2e_activate "$find"
e2e_key Escape
find=$(open_find)
e2e_offer_clip 'privet'
e2e_key shift+Insert
e2e_type a
check_eq "pasted text stays as it is" "$(printf 'privetа' | e2e_hex)" "$(box_text 'privetа')"

# Alt+C in the box switches the mode, for the box's next key and for the view.
e2e_key alt+c
e2e_type ok
e2e_key alt+c
e2e_type mir
check_eq "the box follows each Alt+C from its next key" "$(printf 'privetаokмир' | e2e_hex)" \
    "$(box_text 'privetаokмир')"
e2e_key alt+c Escape
e2e_activate "$E2E_WIN"
e2e_key End
e2e_type z
e2e_key shift+Left ctrl+Insert
check_eq "Alt+C in the box switched the view to Latin" "$(printf 'z' | e2e_hex)" "$(e2e_wait_clip z)"

# Backward from the end of the line: the last occurrence first (any case), then the one before it.
e2e_key End
find=$(open_find)
e2e_offer_clip 'ПРИВЕТ'
e2e_key End shift+Home shift+Insert
# Relative to the dialog window: its frame position on the screen includes the title bar.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$find")"
# The Backward check box, by its place in the dialog's 181 x 50 units: (7, 31), 49 x 12.
timeout 5 xdotool mousemove --window "$find" "$((WIDTH * 20 / 181))" "$((HEIGHT * 37 / 50))" \
    click 1
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/findbox-backward.png"
e2e_key Return
check_eq "Find backward from the line's end takes the last occurrence" \
    "$(printf 'привет' | e2e_hex)" "$(view_selection 'привет')"
e2e_activate "$find"
e2e_key Return
check_eq "the next Find backward takes the one before it" "$(printf 'Привет' | e2e_hex)" \
    "$(view_selection 'Привет')"
