# Case: nothing outside the program holds it: a settings file that is a FIFO is never opened, and the clipboard check at each focus-in asks only which formats are offered, briefly, so a 200 MB clipboard costs nothing and an owner that never answers freezes nothing.
e2e_start_session 300

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# How long the editor takes, from being given the focus back, to answer a request for its
# selection (PRIMARY) made 100 ms later: the answer waits for whatever the focus-in does. Prints
# the milliseconds and the answer; the request's own timeout (3 s, fifteen times what a check may
# take) is the hang guard.
focus_in_ms() {
    local other pid start answer
    display -title vestrum-e2e-other -size 120x80 xc:gray >/dev/null 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    other=$(e2e_find_window '^vestrum-e2e-other$' 10 any)
    [ -n "$other" ] || e2e_die "the other window did not appear"
    e2e_activate "$other"
    sleep 0.2
    start=$(now_ms)
    e2e_activate "$E2E_WIN"
    sleep 0.1
    answer=$(timeout 3 xclip -o -selection primary 2>/dev/null)
    printf '%s %s' "$(($(now_ms) - start))" "$answer"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# --- A FIFO in place of the settings file: the window comes up with the defaults, settings
# are written without touching it, and the program goes on.
mkdir -p "$(dirname "$E2E_INI")"
mkfifo "$E2E_INI"
e2e_start_editor
check_eq "a FIFO settings file: the default rectangle" "150 150 500 300" \
    "$(e2e_wait_frame '150 150 500 300')"
e2e_type "fifo"
e2e_key alt+a ctrl+Insert
check_eq "a FIFO settings file: the editor answers" "$(printf 'fifo' | e2e_hex)" "$(e2e_wait_clip 'fifo')"
# Losing the activation writes the settings.
e2e_focus_elsewhere
e2e_key alt+a ctrl+Insert
check_eq "after writing the settings the editor still answers" "$(printf 'fifo' | e2e_hex)" \
    "$(e2e_wait_clip 'fifo')"
if [ -p "$E2E_INI" ]; then e2e_pass "the FIFO is left as it was"; else e2e_fail "the FIFO is left as it was"; fi
e2e_key alt+F4
question=$(e2e_wait_window '^Vestrum$' 10)
[ -n "$question" ] && e2e_activate "$question" && e2e_key n
check_exits "a FIFO settings file: the editor ends"
rm -f "$E2E_INI"

# --- A 200 MB clipboard owned by another program: every focus-in looks at it.
big="$E2E_WORK/big.txt"
yes 'the quick brown fox jumps over the lazy dog' | head -c 200000000 >"$big"
xclip -selection clipboard -quiet -i "$big" >/dev/null 2>&1 &
E2E_PIDS+=($!)
for ((i = 0; i < 100; i++)); do
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q UTF8_STRING && break
    sleep 0.1
done
e2e_start_editor
e2e_type "sel"
e2e_key shift+Home
check_eq "the editor's selection is the desktop's" "$(printf 'sel' | e2e_hex)" \
    "$(e2e_wait_selection primary 'sel')"
times=()
for ((i = 0; i < 3; i++)); do
    read -r ms answer <<<"$(focus_in_ms)"
    times+=("$ms")
    check_eq "focus-in $((i + 1)) with a 200 MB clipboard: the editor answers" "sel" "$answer"
done
e2e_log "focus-in with a 200 MB clipboard, answered after (ms): ${times[*]}"

# --- An owner that takes the clipboard and never answers a request.
silent_c="$E2E_TMP/silent_owner.c"
silent="$E2E_TMP/silent_owner"
cat >"$silent_c" <<'EOF'
/* Takes the clipboard and never answers a request for it. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window) return 1;
    puts("owner");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
EOF
cc -o "$silent" "$silent_c" -lX11 || e2e_die "the silent owner does not build (libx11-dev)"
"$silent" >"$E2E_TMP/silent.log" 2>&1 &
E2E_PIDS+=($!)
for ((i = 0; i < 50; i++)); do
    grep -q owner "$E2E_TMP/silent.log" && break
    sleep 0.1
done
grep -q owner "$E2E_TMP/silent.log" || e2e_die "the silent owner did not take the clipboard"
times=()
for ((i = 0; i < 3; i++)); do
    read -r ms answer <<<"$(focus_in_ms)"
    times+=("$ms")
    check_eq "focus-in $((i + 1)) with a silent clipboard owner: the editor answers" "sel" "$answer"
done
e2e_log "focus-in with a silent clipboard owner, answered after (ms): ${times[*]}"
e2e_key End
e2e_type " on"
e2e_key shift+Home
check_eq "typing goes on beside the silent owner" "$(printf 'sel on' | e2e_hex)" \
    "$(e2e_wait_selection primary 'sel on')"

# --- An ordinary owner again: the check finds its text and Paste takes it.
e2e_offer_clip "pasted"
read -r ms answer <<<"$(focus_in_ms)"
check_eq "focus-in with a small clipboard: the editor answers" "sel on" "$answer"
e2e_log "focus-in with a small clipboard, for comparison, answered after (ms): $ms"
e2e_key End shift+Insert
e2e_key shift+Home
check_eq "Paste is enabled by the formats alone, and pastes" "$(printf 'sel onpasted' | e2e_hex)" \
    "$(e2e_wait_selection primary 'sel onpasted')"
[ -n "${E2E_SCREENSHOT:-}" ] && import -window root "$E2E_SCREENSHOT"
