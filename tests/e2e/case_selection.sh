# Case: the X conventions: a selection in the view is the PRIMARY selection, a middle click pastes
# the PRIMARY text, and the clipboard speaks LF to other programs both ways; a drag selects too.
e2e_start_session
hex() { printf '%b' "$1" | e2e_hex; }

# Waits until the PRIMARY selection holds exactly the given text (with escapes); prints it in hex.
wait_primary() { e2e_wait_selection primary "$(printf '%b' "$1")"; }

# A middle click in the middle of the view: with a one-line text every point of it is that line.
middle_click() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    timeout 5 xdotool mousemove --window "$E2E_WIN" $((WIDTH / 2)) $((HEIGHT / 2)) click 2
}

e2e_start_editor
e2e_key alt+c
e2e_type privet
e2e_key Return alt+c
e2e_type two
# Selecting with the keys offers the selection; other programs read UTF-8 with LF breaks, and
# may ask for the Windows-1251 bytes, which keep CR LF.
e2e_key Up Home shift+End
check_eq "a selected line is the PRIMARY selection" "$(hex 'привет')" "$(wait_primary 'привет')"
e2e_key alt+a
check_eq "a selection of two lines reads with LF" "$(hex 'привет\ntwo')" "$(wait_primary 'привет\ntwo')"
check_eq "the PRIMARY selection offers the Windows-1251 bytes" "$(hex '\xef\xf0\xe8\xe2\xe5\xf2\r\ntwo')" \
    "$(e2e_primary 'text/plain;charset=windows-1251' | e2e_hex)"
e2e_key Right
check_eq "no selection, no PRIMARY selection" "" "$(wait_primary '' )"

# Another program's LF text on the clipboard keeps its blank lines and its last break, and a
# copy gives it back with LF (the Windows-1251 bytes with CR LF).
e2e_offer_clip $'a\n\nb\n'
e2e_focus_elsewhere
e2e_key alt+a Delete shift+Insert
e2e_type x
e2e_key alt+a ctrl+Insert
check_eq "pasted LF text keeps every line" "$(hex 'a\n\nb\nx')" "$(e2e_wait_clip $'a\n\nb\nx')"
check_eq "Copy gives CR LF in the Windows-1251 bytes" "$(hex 'a\r\n\r\nb\r\nx')" \
    "$(e2e_clip 'text/plain;charset=windows-1251' | e2e_hex)"

# A middle click pastes another program's PRIMARY text at the pointer, as one undoable step.
e2e_key alt+a Delete
e2e_offer_selection primary $'mid\n\nend\n'
middle_click
e2e_key alt+a ctrl+Insert
check_eq "a middle click pastes the PRIMARY text" "$(hex 'mid\n\nend\n')" "$(e2e_wait_clip $'mid\n\nend\n')"
e2e_key ctrl+End ctrl+z
e2e_type q
e2e_key alt+a ctrl+Insert
check_eq "one Undo takes the whole middle-click paste back" "$(hex q)" "$(e2e_wait_clip q)"

# A drag selects; a capital typed with Shift held replaces the selection and leaves none, since
# Shift extends a selection only when the caret moves; one Undo brings the dragged text back
# selected.
e2e_key alt+a Delete
e2e_type 'abc def'
drag_left_across_the_line() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    timeout 5 xdotool mousemove --window "$E2E_WIN" $((WIDTH / 2)) $((HEIGHT / 2)) mousedown 1 \
        sleep 0.2 mousemove --window "$E2E_WIN" 2 $((HEIGHT / 2)) sleep 0.2 mouseup 1
}
drag_left_across_the_line
check_eq "a drag selects the line" "$(hex 'abc def')" "$(wait_primary 'abc def')"
e2e_key shift+x
e2e_type yz
check_eq "Shift+X replaced the selection and left none" "" "$(wait_primary '')"
e2e_key alt+a ctrl+Insert
check_eq "the capital and the letters after it are the text" "$(hex Xyz)" "$(e2e_wait_clip Xyz)"
e2e_key Right ctrl+z
check_eq "one Undo brings the dragged text back selected" "$(hex 'abc def')" \
    "$(wait_primary 'abc def')"
