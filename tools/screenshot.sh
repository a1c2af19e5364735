#!/usr/bin/env bash
# Makes a screenshot of the editor with Russian text typed in Cyrillic mode: tools/screenshot.sh [FILE.png].
#
# The editor runs under its own Xvfb and openbox, with fresh settings, exactly as the end-to-end
# tests run it. VESTRUM names the program (default build/src/vestrum); FILE defaults to
# docs/screenshot.png.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs/screenshot.png}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
VESTRUM=${VESTRUM:-$root/build/src/vestrum}
case "$VESTRUM" in /*) ;; *) VESTRUM="$PWD/$VESTRUM" ;; esac
[ -x "$VESTRUM" ] || { echo "no editor at $VESTRUM (build it, or set VESTRUM)" >&2; exit 2; }
command -v import >/dev/null || { echo "import (imagemagick) is needed: scripts/deps.sh" >&2; exit 2; }

. "$root/tests/e2e/lib.sh"
e2e_start_session 60

# A window larger than the first-run minimum, so the picture shows toolbar, text and status bar.
mkdir -p "$(dirname "$E2E_INI")"
printf '[Main%%20Section]\nWinLeft=100\nWinTop=100\nWinRight=620\nWinBottom=380\n' >"$E2E_INI"

e2e_start_editor
e2e_key alt+c
e2e_type 'Privet, mir!'
# Select the word before "!" with Ctrl+Shift+Left.
e2e_key End Left ctrl+shift+Left
sleep 0.5
mkdir -p "$(dirname "$out")"
import -window "$E2E_WIN" "$out" || e2e_die "import failed"
echo "screenshot written to $out"
