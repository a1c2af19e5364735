# Case: the mouse wheel over the text scrolls it: three lines a notch, and sideways by a tilt wheel or Shift.
e2e_start_session

# A window larger than the first-run minimum, so that a row in its middle is well inside the text.
mkdir -p "$(dirname "$E2E_INI")"
printf '[Main%%20Section]\nWinLeft=100\nWinTop=100\nWinRight=620\nWinBottom=480\n' >"$E2E_INI"

# 200 numbered lines, each wider than the window: both bars are shown. Digits are all as wide.
LC_ALL=C awk 'BEGIN {
    for (i = 1; i <= 200; i++) {
        s = sprintf("%03d:", i);
        for (j = 0; j < 30; j++) s = s "0123456789";
        printf "%s\r\n", s;
    }
}' >"$E2E_WORK/lines.txt"
line_text() { sed -n "${1}p" "$E2E_WORK/lines.txt" | tr -d '\r'; }

e2e_start_editor lines.txt
check_eq "title of the file" "lines.txt - Vestrum" "$(e2e_wait_title 'lines.txt - Vestrum')"

# The pointer rests in the middle of the window, over the text, for every turn and click. A slow
# start (a sanitizer build) may still be placing and sizing the window: its geometry must hold for
# half a second first.
geometry=""
for ((i = 0; i < 20; i++)); do
    now=$(timeout 5 xdotool getwindowgeometry --shell "$E2E_WIN")
    [ -n "$now" ] && [ "$now" = "$geometry" ] && break
    geometry=$now
    sleep 0.5
done
eval "$(timeout 5 xdotool getwindowgeometry --shell "$E2E_WIN")"
mid_x=$((WIDTH / 2))
mid_y=$((HEIGHT / 2))
point() { timeout 5 xdotool mousemove --window "$E2E_WIN" --sync "$1" "$2"; }
turn() { timeout 5 xdotool click "$@"; sleep 0.2; }
# A click on the text, never taken with the one before it for a double-click.
click() { sleep 0.6; timeout 5 xdotool click 1; }

# What the clipboard holds once it differs from the given text (or after 5 s).
clip_change() {
    local old=$1 got i
    for ((i = 0; i < 50; i++)); do
        got=$(e2e_clip)
        [ "$got" != "$old" ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

# The whole line under the pointer, copied; Home then brings the view back to the left edge.
line_under_pointer() {
    click
    e2e_key Home shift+End ctrl+Insert
    clip_change "$1"
    e2e_key Home
}

point "$mid_x" "$mid_y"
first=$(line_under_pointer "")
k=$((10#${first:0:3}))
[ "$k" -gt 1 ] || e2e_die "the middle of the window is not below the first row: '$first'"
e2e_log "line under the pointer before any turn: $k"

# The caret line is in view; each notch down scrolls three lines, up three back.
turn 5
check_eq "a notch down scrolls three lines" "$(line_text $((k + 3)))" "$(line_under_pointer "$first")"
turn --repeat 2 --delay 100 5
check_eq "two more notches down scroll six more" "$(line_text $((k + 9)))" \
    "$(line_under_pointer "$(line_text $((k + 3)))")"
turn 4
check_eq "a notch up scrolls three lines back" "$(line_text $((k + 6)))" \
    "$(line_under_pointer "$(line_text $((k + 9)))")"

# Sideways: the text left of the pointer, up to the column it falls on; Shift+Home brings the
# view back to the left edge.
prefix_under_pointer() {
    click
    e2e_key shift+Home ctrl+Insert
    clip_change "$1"
    e2e_key Home
}
e2e_key ctrl+Home
p0=$(prefix_under_pointer "$(line_text $((k + 6)))")
e2e_log "text left of the pointer before a sideways turn: ${#p0} characters"
turn 7
p1=$(prefix_under_pointer "$p0")
turn --repeat 2 --delay 100 7
turn 6
p2=$(prefix_under_pointer "$p1")
timeout 5 xdotool keydown shift click 5 keyup shift
sleep 0.2
p3=$(prefix_under_pointer "$p2")
e2e_log "after a notch right: ${#p1}; after two right and one left: ${#p2}; after Shift with a notch down: ${#p3}"
grew=$((${#p1} - ${#p0}))
# 48 pixels are a few digits (about 6 at DejaVu Sans' 8-pixel digits), whatever the font.
if [ "$grew" -ge 3 ] && [ "$grew" -le 12 ]; then
    e2e_pass "a notch of the tilt wheel to the right scrolls the text about 48 pixels"
else
    e2e_fail "a notch of the tilt wheel to the right scrolls the text about 48 pixels (grew by $grew)"
fi
check_eq "two notches right and one left scroll as far as one right" "${#p1}" "${#p2}"
check_eq "Shift with a notch down scrolls as far right as the tilt wheel" "${#p1}" "${#p3}"

e2e_key alt+f x
check_exits "Exit ends the program (the text was not changed)"

# A text that fits in the window: no bar, so the wheel scrolls nothing. The pointer is over the
# top row (k - 1 rows above the middle one).
printf 'a\r\nb\r\nc\r\n' >"$E2E_WORK/short.txt"
e2e_start_editor short.txt
check_eq "title of the short file" "short.txt - Vestrum" "$(e2e_wait_title 'short.txt - Vestrum')"
top_y=$((mid_y - (k - 1) * 16))
point "$mid_x" "$top_y"
turn 5
turn 7
click
e2e_key Home shift+End ctrl+Insert
check_eq "without a bar the wheel scrolls nothing: the top row is still line 1" \
    "$(printf 'a' | e2e_hex)" "$(e2e_wait_clip 'a')"
