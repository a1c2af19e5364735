# Shared helpers of the end-to-end tests (sourced): a private X session, the editor, keys, clipboard, checks.
#
# Every wait is bounded, and a watchdog ends the script, so a test never hangs; the EXIT trap kills
# everything that was started and removes the temporary folder whatever happens (set
# E2E_KEEP_LOGS=1 to keep it after a failure).

E2E_PIDS=()          # processes to end at exit, in start order
E2E_FAILURES=0
E2E_TMP=""
E2E_EDITOR_PID=""
E2E_WIN=""

e2e_log() { printf '%s\n' "$*"; }

# A fault in the test machinery itself (not in the program): stop at once.
e2e_die() {
    printf 'E2E ERROR: %s\n' "$*" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
    exit 1
}

e2e_cleanup() {
    local status=$?
    local i pid log
    trap - EXIT INT TERM HUP
    # Newest first: the editor and the clipboard helpers, then openbox, then the X server.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ -n "$E2E_TMP" ] && [ -d "$E2E_TMP" ]; then
        # The editor's own complaints (Qt warnings, crashes) explain many failures.
        if [ "$status" -ne 0 ]; then
            for log in "$E2E_TMP"/editor-*.log; do
                [ -s "$log" ] && { echo "--- $(basename "$log"):"; cat "$log"; } >&2
            done
        fi
        if [ "$status" -ne 0 ] && [ -n "${E2E_KEEP_LOGS:-}" ]; then
            e2e_log "logs kept in $E2E_TMP"
        else
            rm -rf "$E2E_TMP"
        fi
    fi
    exit "$status"
}

# Ends the script (through the traps, so the cleanup still runs) if it outlives its limit.
e2e_start_watchdog() {
    local limit=$1 main=$$
    (
        trap 'kill "$s" 2>/dev/null; exit 0' TERM
        sleep "$limit" &
        s=$!
        wait "$s"
        echo "E2E ERROR: the test ran longer than $limit s; stopping it" >&2
        kill -TERM "$main" 2>/dev/null
    ) &
    E2E_PIDS+=($!)
}

# Finds a free display from a random start and starts Xvfb on it; Xvfb's own lock file decides
# which of two tests racing for one number gets it.
e2e_start_xvfb() {
    local n=$((100 + RANDOM % 800)) try i
    for ((try = 0; try < 40; try++)); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$E2E_TMP/xvfb-$n.log" 2>&1 &
            local xvfb=$!
            for ((i = 0; i < 100; i++)); do
                kill -0 "$xvfb" 2>/dev/null || break
                if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb" ] &&
                    DISPLAY=":$n" timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
                    E2E_PIDS+=("$xvfb")
                    export DISPLAY=":$n"
                    return 0
                fi
                sleep 0.1
            done
            kill -KILL "$xvfb" 2>/dev/null
            wait "$xvfb" 2>/dev/null
        fi
        n=$(((n - 100 + 1) % 800 + 100))
    done
    e2e_die "no free X display found for Xvfb"
}

# A fresh session: temporary home and runtime folders (the user's settings are never touched),
# Xvfb and openbox (without a window manager no window gets the focus).
e2e_start_session() {
    local limit=${1:-240}
    local tool
    for tool in Xvfb openbox xdotool xclip display xprop xwininfo; do
        command -v "$tool" >/dev/null || e2e_die "$tool is needed: scripts/deps.sh lists its package"
    done
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vestrum-e2e.XXXXXX") || e2e_die "no temporary folder"
    trap e2e_cleanup EXIT
    trap 'exit 143' INT TERM HUP
    e2e_start_watchdog "$limit"
    mkdir -p "$E2E_TMP/home/.config" "$E2E_TMP/run" "$E2E_TMP/work"
    chmod 700 "$E2E_TMP/run"
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_RUNTIME_DIR="$E2E_TMP/run"
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
    # A sanitizer build ends without a leak report for what the desktop's libraries keep.
    export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    # Nothing of the user's desktop session may leak in (Wayland, the session bus, X cookies).
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY QT_QPA_PLATFORMTHEME
    E2E_WORK="$E2E_TMP/work"
    E2E_INI="$XDG_CONFIG_HOME/Vestrum/Vestrum.conf"
    # On a machine busy with other tests a fresh X server sometimes goes away before openbox
    # connects: then both start again on another display, up to three times.
    local attempt openbox xvfb
    for attempt in 1 2 3; do
        e2e_start_xvfb
        xvfb=${E2E_PIDS[-1]}
        openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
        openbox=$!
        E2E_PIDS+=("$openbox")
        # The desktop count is published by the window manager once it manages the screen.
        # Up to a minute: on a busy machine openbox can take a long time to start.
        local deadline=$((SECONDS + 60))
        while ((SECONDS < deadline)) && kill -0 "$openbox" 2>/dev/null; do
            timeout 5 xdotool get_num_desktops >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "E2E: openbox did not start on $DISPLAY (attempt $attempt): $(tail -n 2 "$E2E_TMP/openbox.log" 2>/dev/null)" >&2
        kill -KILL "$openbox" "$xvfb" 2>/dev/null
        wait "$openbox" "$xvfb" 2>/dev/null
    done
    e2e_die "openbox did not start: $(tail -n 5 "$E2E_TMP/openbox.log" 2>/dev/null)"
}

# Starts the editor (arguments go to it) in the work folder, waits for its main window and gives
# it the focus. Sets E2E_EDITOR_PID and E2E_WIN.
e2e_start_editor() {
    e2e_launch_editor "$@"
    e2e_activate "$E2E_WIN"
}

# The same without giving the main window the focus: a question asked at the start holds it.
# E2E_MEMORY_LIMIT_KB, when set, is the most address space the editor may have (ulimit -v).
e2e_launch_editor() {
    local log="$E2E_TMP/editor-${#E2E_PIDS[@]}.log"
    (cd "$E2E_WORK" && { [ -z "${E2E_MEMORY_LIMIT_KB:-}" ] || ulimit -v "$E2E_MEMORY_LIMIT_KB"; } &&
        exec "$VESTRUM" "$@") >"$log" 2>&1 &
    E2E_EDITOR_PID=$!
    E2E_PIDS+=("$E2E_EDITOR_PID")
    E2E_WIN=$(e2e_find_window ' - Vestrum$' 20)
    if [ -z "$E2E_WIN" ]; then
        cat "$log" >&2
        e2e_die "the editor's window did not appear"
    fi
}

e2e_activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || e2e_die "window $1 could not be activated"
}

# Visible window of the editor whose name matches the regular expression, waited for; empty if none.
# A single "search --sync" is not enough: xdotool gives up at the first X error, which happens
# whenever a window closes while it looks at it, so the search is repeated until the deadline.
# A third argument "any" searches every program's windows, not only the editor's.
e2e_find_window() {
    local regex=$1 secs=$2 owner=(--pid "$E2E_EDITOR_PID") id="" i w
    [ "${3:-}" = any ] && owner=()
    for ((i = 0; i < secs * 10; i++)); do
        id=$(timeout 5 xdotool search --all --onlyvisible "${owner[@]}" --name "$regex" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    if [ -z "$id" ]; then
        # What was there instead, for the report (stderr: the caller captures stdout).
        for w in $(timeout 5 xdotool search --onlyvisible --name . 2>/dev/null); do
            echo "       visible window instead: '$(timeout 5 xdotool getwindowname "$w" 2>/dev/null)'" >&2
        done
    fi
    printf '%s' "$id"
}

e2e_wait_window() { e2e_find_window "$1" "${2:-10}"; }

e2e_title() { timeout 5 xdotool getwindowname "$E2E_WIN" 2>/dev/null; }

# Waits until the main window's title is the given one; prints the last title seen.
e2e_wait_title() {
    local want=$1 secs=${2:-10} t i
    for ((i = 0; i < secs * 10; i++)); do
        t=$(e2e_title)
        [ "$t" = "$want" ] && break
        sleep 0.1
    done
    printf '%s' "$t"
}

e2e_key() { timeout 10 xdotool key --clearmodifiers --delay 30 "$@"; }
e2e_type() { timeout 60 xdotool type --delay 20 -- "$1"; }

# Alt+F4 to the editor's main window holding an unmodified text. On a loaded machine the key can
# come before the window manager has given the window the focus: it is sent once more after 5 s.
e2e_close_editor() {
    e2e_key alt+F4
    e2e_wait_exit "$E2E_EDITOR_PID" 5 && return 0
    timeout 10 xdotool windowactivate --sync "$E2E_WIN" >/dev/null 2>&1 || true
    e2e_key alt+F4
}

# Whether the editor process ended within the given seconds.
e2e_wait_exit() {
    local pid=$1 secs=${2:-5} i
    for ((i = 0; i < secs * 20; i++)); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.05
    done
    return 1
}

# The clipboard as another program sees it (optionally a given target), or nothing.
e2e_clip() { e2e_selection_text clipboard "${1:-}"; }
# The X selection (PRIMARY, what a middle click pastes) the same way.
e2e_primary() { e2e_selection_text primary "${1:-}"; }

# e2e_selection_text WHICH [TARGET]: the text of the clipboard or the primary selection.
e2e_selection_text() {
    if [ -n "${2:-}" ]; then
        timeout 5 xclip -o -selection "$1" -t "$2" 2>/dev/null
    else
        timeout 5 xclip -o -selection "$1" 2>/dev/null
    fi
}

# Waits until the clipboard holds exactly the given text; prints what it last held, in hex.
e2e_wait_clip() { e2e_wait_selection clipboard "$1"; }

# e2e_wait_selection WHICH TEXT: the same for the clipboard or the primary selection.
e2e_wait_selection() {
    local want i got
    want=$(printf '%s' "$2" | e2e_hex)
    for ((i = 0; i < 50; i++)); do
        got=$(e2e_selection_text "$1" | e2e_hex)
        [ "$got" = "$want" ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

# Another program puts UTF-8 text on the clipboard and keeps serving it (there is no clipboard
# manager: the content would vanish with its owner).
e2e_offer_clip() {
    e2e_offer_selection clipboard "$1"
}

# The same for the X selection (PRIMARY) or the clipboard: e2e_offer_selection WHICH TEXT.
e2e_offer_selection() {
    local which=$1 want i
    printf '%s' "$2" | xclip -selection "$which" -quiet >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    # Compared in hex: a command substitution would drop a final line break.
    want=$(printf '%s' "$2" | e2e_hex)
    for ((i = 0; i < 50; i++)); do
        [ "$(timeout 5 xclip -o -selection "$which" 2>/dev/null | e2e_hex)" = "$want" ] && return 0
        sleep 0.1
    done
    e2e_die "xclip did not take the $which selection"
}

# Another window takes the focus for a moment and gives it back, so the editor's view loses and
# regains the keyboard focus.
e2e_focus_elsewhere() {
    local other pid
    display -title vestrum-e2e-other -size 120x80 xc:gray >/dev/null 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    other=$(e2e_find_window '^vestrum-e2e-other$' 10 any)
    [ -n "$other" ] || e2e_die "the other window did not appear"
    e2e_activate "$other"
    sleep 0.2
    e2e_activate "$E2E_WIN"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Bytes as lowercase hex pairs separated by single spaces.
e2e_hex() { od -An -v -tx1 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

# Waits until a file holds exactly the given bytes (hex); prints its bytes (hex) as last seen.
e2e_wait_file_hex() {
    local file=$1 want=$2 i got=""
    for ((i = 0; i < 50; i++)); do
        [ -f "$file" ] && got=$(e2e_hex <"$file")
        [ "$got" = "$want" ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

# The window's frame on the screen, the window manager's border and title bar included, as
# "left top right bottom" in screen pixels (default: the editor's main window); nothing while the
# window manager has not framed the window yet.
e2e_frame_rect() {
    local win=${1:-$E2E_WIN} info extents x y w h l r t b
    info=$(timeout 5 xwininfo -id "$win" 2>/dev/null) || return 0
    extents=$(timeout 5 xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null)
    case "$extents" in *=*) ;; *) return 0 ;; esac
    read -r l r t b <<<"$(sed 's/.*= *//; s/,/ /g' <<<"$extents")"
    x=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    w=$(awk '$1 == "Width:" { print $2 }' <<<"$info")
    h=$(awk '$1 == "Height:" { print $2 }' <<<"$info")
    [ -n "$x" ] && [ -n "$y" ] && [ -n "$w" ] && [ -n "$h" ] && [ -n "$b" ] || return 0
    printf '%s %s %s %s' "$((x - l))" "$((y - t))" "$((x + w + r))" "$((y + h + b))"
}

# The height of the window manager's title bar above the window (its frame's top extent).
e2e_title_bar_height() {
    timeout 5 xprop -id "${1:-$E2E_WIN}" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= *//p' | awk -F', *' '{ print $3 }'
}

# Waits until the main window's frame is the given "left top right bottom"; prints the last seen.
e2e_wait_frame() {
    local want=$1 secs=${2:-5} got="" i
    for ((i = 0; i < secs * 10; i++)); do
        got=$(e2e_frame_rect)
        [ "$got" = "$want" ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

# A value of the settings file's main section, whichever way Qt spells the section's name.
e2e_setting() {
    [ -f "$E2E_INI" ] || return 0
    awk -v key="$1" '
        /^\[/ { inside = ($0 == "[Main%20Section]" || $0 == "[Main Section]"); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$E2E_INI"
}

# Saves through the open Save As dialog: a full path into its file name field, then Return.
e2e_save_as_dialog() {
    local path=$1 dialog
    dialog=$(e2e_wait_window '^Save As$')
    [ -n "$dialog" ] || { e2e_fail "the Save As dialog appeared"; return 1; }
    e2e_activate "$dialog"
    e2e_key ctrl+a
    e2e_type "$path"
    e2e_key Return
}

# Clicks the close box of a window's title bar, drawn by the window manager at its right end.
e2e_click_close_box() {
    local win=$1 geometry="" last="" i x y w extents left right top
    # Once the window manager has placed the window: the same geometry twice in a row.
    for ((i = 0; i < 30; i++)); do
        geometry=$(xwininfo -id "$win" 2>/dev/null |
            awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                 /Width:/ { w = $2 } END { print x, y, w }')
        [ "$geometry" = "$last" ] && break
        last=$geometry
        sleep 0.1
    done
    read -r x y w <<<"$geometry"
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top _ <<<"$extents"
    [ -n "$w" ] && [ -n "$top" ] || e2e_die "no frame found around window $win"
    # The button is about as wide as the title bar is tall, at its right end. (A pointer already
    # there would make "mousemove --sync" wait for a move that never comes.)
    timeout 5 xdotool mousemove 0 0 sleep 0.1 \
        mousemove --sync $((x + w + right - top / 2 - 1)) $((y - top / 2)) click 1
}

e2e_pass() { e2e_log "ok   - $1"; }
e2e_fail() {
    e2e_log "FAIL - $1"
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

# check_eq WHAT EXPECTED ACTUAL
check_eq() {
    if [ "$2" = "$3" ]; then
        e2e_pass "$1"
    else
        e2e_fail "$1"
        e2e_log "       expected: $2"
        e2e_log "       actual:   $3"
    fi
}

# check_exits WHAT [SECS]: the editor process ends in time.
check_exits() {
    if e2e_wait_exit "$E2E_EDITOR_PID" "${2:-5}"; then e2e_pass "$1"; else e2e_fail "$1"; fi
}

e2e_finish() {
    if [ "$E2E_FAILURES" -eq 0 ]; then
        e2e_log "all checks passed"
        exit 0
    fi
    e2e_log "$E2E_FAILURES check(s) failed"
    exit 1
}
