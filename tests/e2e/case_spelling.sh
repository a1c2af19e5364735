# Case: spelling in the real window: a misspelled Russian word typed gets the red underline once
# the caret leaves it, a right click on it offers suggestions, and the first one replaces it.
e2e_start_session
hex() { printf '%b' "$1" | e2e_hex; }

# The first pixel of the underline's red in a picture of the window, as "X Y"; empty if none.
first_red_pixel() {
    convert "$1" txt:- 2>/dev/null | grep -m1 -i '#FF0000' | sed 's/^\([0-9]*\),\([0-9]*\):.*/\1 \2/'
}

e2e_start_editor
e2e_key alt+c
e2e_type 'sposibo'
shot="${E2E_SCREENSHOT:-$E2E_TMP/spelling}"
sleep 0.5
import -window "$E2E_WIN" "$shot-typing.png"
check_eq "the word being typed is not underlined" "" "$(first_red_pixel "$shot-typing.png")"
e2e_key space
sleep 0.5
import -window "$E2E_WIN" "$shot.png"
red=$(first_red_pixel "$shot.png")
check_eq "the finished misspelled word is underlined in red" yes "$([ -n "$red" ] && echo yes)"

# A right click just above the underline's start, on the word's glyphs; Down and Return take the
# first item, the best suggestion.
read -r X Y <<<"${red:-0 0}"
timeout 5 xdotool mousemove --window "$E2E_WIN" $((X + 3)) $((Y - 5)) click 3
sleep 0.7
e2e_key Down Return
sleep 0.3
e2e_key alt+a ctrl+Insert
check_eq "the first suggestion replaced the word" "$(hex 'спасибо ')" "$(e2e_wait_clip 'спасибо ')"
e2e_key ctrl+End ctrl+z
e2e_key alt+a ctrl+Insert
check_eq "one Undo brings the word back" "$(hex 'спосибо ')" "$(e2e_wait_clip 'спосибо ')"
