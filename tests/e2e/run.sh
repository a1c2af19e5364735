#!/usr/bin/env bash
# Runs one end-to-end case against the built editor: run.sh PATH-TO-VESTRUM CASE (a file case_CASE.sh here).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -ne 2 ]; then
    echo "usage: $0 PATH-TO-VESTRUM CASE" >&2
    exit 2
fi
VESTRUM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$VESTRUM" ] || { echo "not an executable: $1" >&2; exit 2; }
case_file="$here/case_$2.sh"
[ -f "$case_file" ] || { echo "no such case: $2" >&2; exit 2; }

. "$here/lib.sh"
. "$case_file"
e2e_finish
