# Case: memory running out while a file is read, or while a huge clipboard text is pasted, shows "Not enough memory." in a box captioned "Quorvel"; the text and its title stay, and the editor goes on.
e2e_start_session

# Under AddressSanitizer the program needs far more address space than any limit can leave it.
if ldd "$VESTRUM" 2>/dev/null | grep -q libasan; then
    e2e_log "skipped: a sanitizer build cannot run under a memory limit"
    e2e_finish
fi

# The address space the editor takes once it shows its window, measured on a first run.
e2e_start_editor
vm_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$E2E_EDITOR_PID/status")
e2e_close_editor
check_exits "the measuring run ends"
[ -n "$vm_kb" ] || e2e_die "no VmSize for the editor"

# A file bigger than what the limit leaves: its bytes find no room, whatever the machine has.
# Written out, not sparse: the holes of a sparse file are read as a few zeros, which fit.
huge="$E2E_WORK/huge.txt"
head -c 1536M /dev/zero >"$huge" || e2e_die "no room for the huge file"

# Room enough for the window, its dialogs and their threads, not for the file.
E2E_MEMORY_LIMIT_KB=$((vm_kb + 768 * 1024))
e2e_start_editor
unset E2E_MEMORY_LIMIT_KB
check_eq "the limit holds in the editor" "$((vm_kb + 768 * 1024))" \
    "$(awk '/^Max address space/ { print $4 / 1024 }' "/proc/$E2E_EDITOR_PID/limits")"
e2e_type "keep me"
e2e_key alt+f o
question=$(e2e_wait_window '^Vestrum$' 10)
[ -n "$question" ] && e2e_activate "$question" && e2e_key n
dialog=$(e2e_wait_window '^Open$')
if [ -n "$dialog" ]; then
    e2e_activate "$dialog"
    e2e_key ctrl+a
    e2e_type "$huge"
    e2e_key Return
    box=$(e2e_wait_window '^Quorvel$' 20)
    if [ -n "$box" ]; then
        e2e_pass "reading the huge file shows the box captioned Quorvel"
        # E2E_SCREENSHOT=FILE.png keeps a picture of the box, to look at.
        [ -n "${E2E_SCREENSHOT:-}" ] && import -window root "$E2E_SCREENSHOT"
        e2e_activate "$box"
        e2e_key Return
    else
        e2e_fail "reading the huge file shows the box captioned Quorvel"
    fi
else
    e2e_fail "the Open dialog appeared"
fi
if e2e_wait_exit "$E2E_EDITOR_PID" 1; then
    e2e_fail "the editor goes on after running out of memory"
else
    e2e_pass "the editor goes on after running out of memory"
    check_eq "the title stays" "Untitled - Vestrum" "$(e2e_wait_title 'Untitled - Vestrum')"
    e2e_activate "$E2E_WIN"
    e2e_key alt+a ctrl+Insert
    check_eq "the text stays" "$(printf 'keep me' | e2e_hex)" "$(e2e_wait_clip 'keep me')"
    e2e_key End
    e2e_type " too"
    e2e_key alt+a ctrl+Insert
    check_eq "typing goes on" "$(printf 'keep me too' | e2e_hex)" "$(e2e_wait_clip 'keep me too')"
fi

rm -f "$huge"

# A huge Paste: another program offers far more text than the limit leaves room for. Shift+Insert
# shows the same box; the text, its title and the editor stay, and an ordinary Paste works after.
# 1200 MB: more than the whole room left, so the transfer itself runs out of memory and must still
# be taken to its end, or its owner stays halfway through it and the next Paste fails. 300 MB: the
# transfer fits, the UTF-16 text made of it does not.
paste_huge() {
    local megabytes=$1 i box
    kill -0 "$E2E_EDITOR_PID" 2>/dev/null || return 0
    local big="$E2E_WORK/big-clipboard.txt"
    yes 'a line of text that another program copied' | head -c "${megabytes}000000" >"$big"
    xclip -selection clipboard -quiet -i "$big" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    # xclip owns the clipboard once its targets come without the editor's own Windows-1251 one.
    local targets
    for ((i = 0; i < 300; i++)); do
        targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
        grep -q UTF8_STRING <<<"$targets" && ! grep -q windows-1251 <<<"$targets" && break
        sleep 0.1
    done
    # xclip keeps its own copy; the file is not needed any more.
    rm -f "$big"
    # The focus-in looks at the clipboard again, which enables Paste.
    e2e_focus_elsewhere
    e2e_key shift+Insert
    box=$(e2e_wait_window '^Quorvel$' 90)
    if [ -n "$box" ]; then
        e2e_pass "pasting $megabytes MB shows the box captioned Quorvel"
        [ -n "${E2E_SCREENSHOT_PASTE:-}" ] && import -window root "${E2E_SCREENSHOT_PASTE%.png}-$megabytes.png"
        e2e_activate "$box"
        e2e_key Return
    else
        e2e_fail "pasting $megabytes MB shows the box captioned Quorvel"
        [ -n "${E2E_SCREENSHOT_PASTE:-}" ] && import -window root "${E2E_SCREENSHOT_PASTE%.png}-$megabytes.png"
    fi
    if e2e_wait_exit "$E2E_EDITOR_PID" 1; then
        e2e_fail "the editor goes on after pasting $megabytes MB"
        return 0
    fi
    e2e_pass "the editor goes on after pasting $megabytes MB"
    check_eq "the title stays after the Paste" "Untitled - Vestrum" "$(e2e_wait_title 'Untitled - Vestrum')"
    e2e_activate "$E2E_WIN"
    e2e_key alt+a ctrl+Insert
    check_eq "the text stays after pasting $megabytes MB" "$(printf 'keep me too' | e2e_hex)" \
        "$(e2e_wait_clip 'keep me too')"
    # The clipboard works on: an ordinary text pastes, and goes again.
    e2e_offer_clip "!"
    e2e_focus_elsewhere
    e2e_key End shift+Insert alt+a ctrl+Insert
    check_eq "an ordinary Paste works after $megabytes MB" "$(printf 'keep me too!' | e2e_hex)" \
        "$(e2e_wait_clip 'keep me too!')"
    e2e_key End BackSpace
}
paste_huge 1200
paste_huge 300
