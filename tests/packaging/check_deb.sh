#!/usr/bin/env bash
# Builds the .deb from the built tree and checks it: its files, its control fields, and, as root,
# that it installs against this machine's packages, runs and is removed again (in a scratch root
# that holds a copy of the machine's package database, so the machine itself is left alone).
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vestrum-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/vestrum_*.deb)
echo "--- $deb"
dpkg-deb --info "$deb"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort >"$scratch/files"
LC_ALL=C sort "$source/tests/packaging/installed_files.txt" >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the package's files differ from the list"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vestrum ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
# shlibdeps found the libraries' packages.
for package in libqt6widgets6 libqt6gui6 libqt6core6 libhunspell libc6; do
    field Depends | grep -q "$package" || fail "Depends lacks $package: $(field Depends)"
done

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed"
else
    root="$scratch/root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
    # The copied database lists no files of the machine's packages; dpkg says so for each.
    scratch_dpkg() {
        dpkg --root="$root" "$@" 2>&1 | grep -v 'files list file for package'
        return "${PIPESTATUS[0]}"
    }
    # Without --force-depends: each dependency must be met by this machine's packages.
    scratch_dpkg -i "$deb" || fail "dpkg -i"
    got=$("$root/usr/bin/vestrum" --version 2>&1) || fail "the installed program's --version"
    [ "$got" = "Vestrum $version" ] || fail "the installed program says '$got'"
    scratch_dpkg -r vestrum || fail "dpkg -r"
    [ ! -e "$root/usr/bin/vestrum" ] || fail "the program stays after the removal"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package checks passed"
