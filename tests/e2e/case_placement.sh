# Case: wherever the stored rectangle lies, the window opens with its whole frame, title bar
# included, on the 1024 x 768 screen, and closing it stores the frame it had.
e2e_start_session 300

stored_rect() {
    printf '%s %s %s %s' "$(e2e_setting WinLeft)" "$(e2e_setting WinTop)" \
        "$(e2e_setting WinRight)" "$(e2e_setting WinBottom)"
}

# store_rect LEFT TOP RIGHT BOTTOM: the settings hold that rectangle and nothing else.
store_rect() {
    mkdir -p "$(dirname "$E2E_INI")"
    printf '[Main%%20Section]\nWinLeft=%s\nWinTop=%s\nWinRight=%s\nWinBottom=%s\n' "$@" >"$E2E_INI"
}

# Whether "left top right bottom" lies on the screen.
on_screen() {
    local l t r b
    read -r l t r b <<<"$1"
    [ -n "$b" ] && ((l >= 0 && t >= 0 && r <= 1024 && b <= 768))
}

# Waits until the main window's frame lies on the screen; prints the frame last seen.
wait_frame_on_screen() {
    local got="" i
    for ((i = 0; i < 50; i++)); do
        got=$(e2e_frame_rect)
        on_screen "$got" && break
        sleep 0.1
    done
    printf '%s' "$got"
}

check_title_bar() {
    local height
    height=$(e2e_title_bar_height)
    if [ -n "$height" ] && ((height > 5)); then
        e2e_pass "$1: the frame has a title bar ($height pixels)"
    else
        e2e_fail "$1: the frame has a title bar (top extent '$height')"
    fi
}

# open_and_close WHAT FRAME: the editor opens with that frame, which closing it stores.
open_and_close() {
    e2e_start_editor
    check_eq "$1: the frame (left top right bottom)" "$2" "$(e2e_wait_frame "$2")"
    e2e_close_editor
    check_exits "$1: the editor ends"
    check_eq "$1: the frame is stored" "$2" "$(stored_rect)"
}

# The title bar lies above the stored rectangle's top, so a frame at the corner shows it whole.
store_rect 0 0 400 300
e2e_start_editor
check_eq "at the corner: the frame (left top right bottom)" "0 0 400 300" "$(e2e_wait_frame '0 0 400 300')"
check_title_bar "at the corner"
e2e_close_editor
check_exits "at the corner: the editor ends"
check_eq "at the corner: the frame is stored" "0 0 400 300" "$(stored_rect)"

store_rect -60 -40 340 260
open_and_close "negative left and top" "0 0 400 300"
store_rect 900 700 1400 1000
open_and_close "past the right and bottom edges" "524 468 1024 768"
store_rect 3000 -2000 3400 -1700
open_and_close "far beyond the screen" "624 0 1024 300"

# Two plain starts and ends: the window neither moves nor grows.
store_rect 200 120 700 470
open_and_close "first of two runs" "200 120 700 470"
open_and_close "second of two runs" "200 120 700 470"

# Twice the scale: the screen is 512 x 384 of Qt's pixels, so the 600 x 400 window is clamped to
# the whole screen; the normal run after it still shows the title bar.
store_rect 100 100 700 500
QT_SCALE_FACTOR=2 e2e_start_editor
frame=$(wait_frame_on_screen)
if on_screen "$frame"; then e2e_pass "scaled run: the frame is on the screen ($frame)"; else
    e2e_fail "scaled run: the frame is on the screen ($frame)"
fi
check_title_bar "scaled run"
e2e_close_editor
check_exits "scaled run: the editor ends"
check_eq "scaled run: the clamped frame is stored" "0 0 512 384" "$(stored_rect)"
e2e_start_editor
check_eq "normal run after the scaled one: the frame" "0 0 512 384" "$(e2e_wait_frame '0 0 512 384')"
check_title_bar "normal run after the scaled one"
e2e_close_editor
check_exits "normal run after the scaled one: the editor ends"
