# Case: the program as the desktop sees it: the window's class is the one its desktop entry names,
# "--" opens a file named like an option, a file named at start that cannot be opened is reported
# with its path, and the settings an older version left are taken over at the first start.
e2e_start_session

# An older version's settings: Cyrillic mode on.
old_ini="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Quorvel.ini"
mkdir -p "$(dirname "$old_ini")"
printf '[Main%%20Section]\nCyrFlag=1\n' >"$old_ini"
printf 'hello\r\n' >"$E2E_WORK/-n.txt"

e2e_start_editor -- -n.txt
check_eq "-- opens a file named like an option" "-n.txt - Vestrum" "$(e2e_wait_title '-n.txt - Vestrum')"
desktop_entry="$here/../../src/resources/desktop/vestrum.desktop"
wm_class=$(timeout 5 xprop -id "$E2E_WIN" WM_CLASS | sed 's/^[^=]*= //')
e2e_log "WM_CLASS = $wm_class"
check_eq "the window's class is the desktop entry's StartupWMClass" \
    "\"vestrum\", \"$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")\"" "$wm_class"
icon=$(timeout 5 xprop -id "$E2E_WIN" _NET_WM_ICON)
if [[ "$icon" == *"Icon (48 x 48)"* ]]; then
    e2e_pass "the window shows the program's icon"
else
    e2e_fail "the window shows the program's icon"
fi
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/desktop-window.png"
e2e_key alt+f x
check_exits "Exit ends the program"
check_eq "the older version's Cyrillic mode was read and is stored in the new place" \
    "1" "$(e2e_setting CyrFlag)"
if [ ! -e "$old_ini" ]; then e2e_pass "the old settings file is gone"; else e2e_fail "the old settings file is gone"; fi

# A file that cannot be opened is reported; OK ends the program.
missing="$E2E_WORK/no such folder/notes.txt"
(cd "$E2E_WORK" && exec "$VESTRUM" "$missing") >"$E2E_TMP/missing.log" 2>&1 &
E2E_EDITOR_PID=$!
E2E_PIDS+=("$E2E_EDITOR_PID")
box=$(e2e_wait_window '^Quorvel$' 20)
if [ -n "$box" ]; then
    e2e_activate "$box"
    [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/desktop-missing.png"
    # (Its text, the documented words and then the path, is checked through the player; a box
    # here offers it to no other program.)
    e2e_pass "a box captioned Quorvel reports the missing file"
    e2e_key Return
    if e2e_wait_exit "$E2E_EDITOR_PID" 10; then
        e2e_pass "OK ends the program"
    else
        e2e_fail "OK ends the program"
    fi
    wait "$E2E_EDITOR_PID" 2>/dev/null
    check_eq "the program ends with status 1" "1" "$?"
else
    e2e_fail "a box captioned Quorvel reports the missing file"
fi
