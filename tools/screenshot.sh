#!/usr/bin/env bash
# Makes a screenshot of the editor with Russian text typed in Cyrillic mode:
# tools/screenshot.sh [--edit-menu] [FILE.png].
#
# The editor runs under its own Xvfb and openbox, with fresh settings, exactly as the end-to-end
# tests run it. VESTRUM names the program (default build/src/vestrum); FILE defaults to
# docs/screenshot.png. With --edit-menu the picture shows the whole window, title bar included,
# with its Edit menu open (default FILE docs/edit-menu.png).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
edit_menu=""
if [ "${1:-}" = --edit-menu ]; then
    edit_menu=1
    shift
fi
default_out=$root/docs/screenshot.png
[ -n "$edit_menu" ] && default_out=$root/docs/edit-menu.png
out=${1:-$default_out}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
VESTRUM=${VESTRUM:-$root/build/src/vestrum}
case "$VESTRUM" in /*) ;; *) VESTRUM="$PWD/$VESTRUM" ;; esac
[ -x "$VESTRUM" ] || { echo "no editor at $VESTRUM (build it, or set VESTRUM)" >&2; exit 2; }
command -v import >/dev/null || { echo "import (imagemagick) is needed: scripts/deps.sh" >&2; exit 2; }

. "$root/tests/e2e/lib.sh"
e2e_start_session 60

# A window larger than the first-run minimum, so the picture shows toolbar, text and status bar
# (and, taller, the whole Edit menu).
bottom=380
[ -n "$edit_menu" ] && bottom=520
mkdir -p "$(dirname "$E2E_INI")"
printf '[Main%%20Section]\nWinLeft=100\nWinTop=100\nWinRight=620\nWinBottom=%s\n' "$bottom" >"$E2E_INI"

e2e_start_editor
e2e_key alt+c
e2e_type 'Privet, mir!'
# Select the word before "!" with Ctrl+Shift+Left.
e2e_key End Left ctrl+shift+Left
mkdir -p "$(dirname "$out")"
if [ -n "$edit_menu" ]; then
    # Copied, so that Paste is enabled too; the menu opens by its mnemonic.
    e2e_key ctrl+Insert alt+e
    sleep 0.7
    read -r left top right bottom <<<"$(e2e_frame_rect)"
    [ -n "$bottom" ] || e2e_die "the window's frame is unknown"
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out" ||
        e2e_die "import failed"
else
    sleep 0.5
    import -window "$E2E_WIN" "$out" || e2e_die "import failed"
fi
echo "screenshot written to $out"
