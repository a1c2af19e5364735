#!/usr/bin/env bash
# Installs the built tree into a scratch DESTDIR and checks what lands there: the file list, the
# desktop entry, the metainfo, the icons' sizes and the manual page.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vestrum-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
echo "--- installed under DESTDIR"
cat "$scratch/files"
LC_ALL=C sort "$source/tests/packaging/installed_files.txt" >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the installed files differ from the list"

# A prefix of the user's own lands there, not in /usr.
DESTDIR="$scratch/other" cmake --install "$build" --prefix /opt/vestrum >/dev/null
[ -x "$scratch/other/opt/vestrum/bin/vestrum" ] || fail "the prefix is not honoured"

share="$scratch/root/usr/share"
desktop-file-validate "$share/applications/vestrum.desktop" || fail "desktop-file-validate"
# Any warning fails as well as an error; only pedantic notes pass.
appstream=$(appstreamcli validate --no-net "$share/metainfo/vestrum.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate"
echo "$appstream"
if grep -qE '^(W|E):' <<<"$appstream"; then fail "appstreamcli has warnings"; fi
grep -q '<launchable type="desktop-id">vestrum.desktop</launchable>' \
    "$share/metainfo/vestrum.metainfo.xml" || fail "the metainfo does not launch vestrum.desktop"

for size in 16 24 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$share/icons/hicolor/${size}x${size}/apps/vestrum.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done

man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$share/man/man1/vestrum.1" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"
for section in SYNOPSIS OPTIONS FILES ENVIRONMENT; do
    grep -q "^\.SH $section" "$share/man/man1/vestrum.1" || fail "the manual page lacks $section"
done

[ "$failures" -eq 0 ] || exit 1
echo "install checks passed"
