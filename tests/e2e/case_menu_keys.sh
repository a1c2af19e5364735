# Case: the Edit menu and the context menu show each command's keys at the right of its text.
e2e_start_session

# The rows of a picture of a menu that hold something in the keys' column (from 45 % to 95 % of
# its width, clear of the item texts and of the separators' ends), counted as bands of rows.
key_column_rows() {
    local image=$1 w h x0 cw
    read -r w h <<<"$(identify -format '%w %h' "$image")"
    x0=$((w * 45 / 100))
    cw=$((w * 95 / 100 - x0))
    convert "$image" -crop "${cw}x${h}+${x0}+0" +repage -colorspace Gray -depth 8 txt:- |
        awk -F'[,: ()]+' '
            NR > 1 {
                y = $2; v = $3 + 0
                if (!(y in lo) || v < lo[y]) lo[y] = v
                if (!(y in hi) || v > hi[y]) hi[y] = v
                if (y > last) last = y
            }
            END {
                n = 0; inside = 0
                for (y = 0; y <= last; y++) {
                    ink = hi[y] - lo[y] > 40
                    if (ink && !inside) n++
                    inside = ink
                }
                print n
            }'
}

# The editor's visible popup menu, if one is up: its window is the one the window manager does
# not frame (override-redirect).
popup_window() {
    local w
    for w in $(timeout 5 xdotool search --onlyvisible --pid "$E2E_EDITOR_PID" 2>/dev/null); do
        timeout 5 xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            { printf '%s' "$w"; return 0; }
    done
}

# grab_popup WHAT FILE: waits for the popup menu and takes its picture; sets POPUP to its window.
grab_popup() {
    local i
    POPUP=""
    for ((i = 0; i < 100; i++)); do
        POPUP=$(popup_window)
        [ -n "$POPUP" ] && break
        sleep 0.1
    done
    [ -n "$POPUP" ] || { e2e_fail "$1: the menu opened"; return 1; }
    sleep 0.3
    import -window "$POPUP" "$2" || { e2e_fail "$1: the menu could be grabbed"; return 1; }
}

# Waits until the popup menu is gone.
wait_popup_closed() {
    local i
    for ((i = 0; i < 50; i++)); do
        [ -z "$(popup_window)" ] && return 0
        sleep 0.1
    done
    e2e_fail "the menu closed"
}

# A window large enough for both menus.
mkdir -p "$(dirname "$E2E_INI")"
printf '[Main%%20Section]\nWinLeft=100\nWinTop=100\nWinRight=620\nWinBottom=420\n' >"$E2E_INI"
e2e_start_editor
# A selection and a clipboard text, so that most items are enabled (grayed ones count too).
e2e_type 'Privet'
e2e_key shift+Home ctrl+Insert

# Undo, Redo, Cut, Copy, Paste, Select All, Find, Cyrillic/Latin, ASCII/Unicode and the four
# conversions: thirteen items with keys (the resources' own texts give keys to ten of them only).
e2e_key alt+e
if grab_popup "Edit menu" "$E2E_TMP/edit-menu.png"; then
    check_eq "Edit menu: rows with keys at the right" "13" "$(key_column_rows "$E2E_TMP/edit-menu.png")"
    e2e_key Escape Escape
    wait_popup_closed
fi

# The context menu: the same nine as the Edit menu before its conversions.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$E2E_WIN")"
timeout 5 xdotool mousemove "$((X + 60))" "$((Y + HEIGHT / 2))" click 3
if grab_popup "context menu" "$E2E_TMP/context-menu.png"; then
    check_eq "context menu: rows with keys at the right" "9" "$(key_column_rows "$E2E_TMP/context-menu.png")"
    e2e_key Escape
    wait_popup_closed
fi

# The keys the menu names work: Shift+Del cuts, Shift+Ins pastes it back.
e2e_key End
e2e_type 'ab'
e2e_key shift+Left shift+Delete
check_eq "Shift+Del put the cut text on the clipboard" "$(printf 'b' | e2e_hex)" "$(e2e_wait_clip 'b')"
e2e_key End shift+Insert alt+a ctrl+Insert
check_eq "the cut text went and Shift+Ins put it back" "$(printf 'Privetab' | e2e_hex)" \
    "$(e2e_wait_clip 'Privetab')"
