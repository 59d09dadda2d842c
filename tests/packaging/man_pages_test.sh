#!/usr/bin/env bash
# Every man page: read by man and lexgrog without a warning, dated and
# versioned in .TH, with the sections a user looks for, and naming every
# option its program's --help names.
# Usage: man_pages_test.sh SOURCE_DIR VERSION VYNE VYNE_RENDER VYNE_ENCODE
set -uo pipefail
source "$(dirname "$0")/check.sh"
source_dir=$1 version=$2
declare -A programs=([vyne]=$3 [vyne-render]=$4 [vyne-encode]=$5)
sections=("NAME" "SYNOPSIS" "DESCRIPTION" "OPTIONS" "ENVIRONMENT" "FILES" "EXIT STATUS"
    "EXAMPLES" "COPYRIGHT" "SEE ALSO")

for name in "${!programs[@]}"; do
    page=$source_dir/man/$name.1
    upper=${name^^}
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    expect_equal "$name.1: man --warnings" "$warnings" ""
    summary=$(lexgrog "$page" 2>&1)
    [[ $? == 0 && $summary == *"\"$name - "* ]] || fail "$name.1: lexgrog says [$summary]"
    th=$(grep -m1 '^\.TH' "$page")
    [[ $th =~ ^\.TH\ $upper\ 1\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ \"vyne\ $version\"\ \"User\ Commands\"$ ]] ||
        fail "$name.1: .TH line [$th] lacks the date, the version $version or the manual's name"
    for section in "${sections[@]}"; do
        grep -qE "^\.SH \"?$section\"?$" "$page" || fail "$name.1: no $section section"
    done
    grep -q 'MIT License' "$page" || fail "$name.1: the licence is not named"
    for option in $(help_options "${programs[$name]}"); do
        grep -qF -- "${option//-/\\-}" "$page" || fail "$name.1: --help names $option, the page does not"
    done
done
grep -q '^\.B[RI]* *TERM$' "$source_dir/man/vyne.1" || fail "vyne.1: ENVIRONMENT does not name TERM"
for variable in LC_ALL LC_CTYPE LANG WAYLAND_DISPLAY DISPLAY; do
    grep -q "$variable" "$source_dir/man/vyne.1" || fail "vyne.1: ENVIRONMENT does not name $variable"
done
finish
