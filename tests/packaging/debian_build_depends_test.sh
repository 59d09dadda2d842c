#!/usr/bin/env bash
# debian/control's Build-Depends hold every package the build list names
# (but make and g++, which every Debian build has), and every package the
# tests' list names, marked <!nocheck>: so that the package builds wherever
# `make test` does.
# Usage: debian_build_depends_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/check.sh"
source_dir=$1
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source_dir/debian/control" |
    sed '1s/^Build-Depends://; $d' | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$')
listed() { sed 's/#.*//' "$1" | awk 'NF { print $1 }'; }

for package in $(listed "$source_dir/scripts/packages.txt"); do
    [[ $package == make || $package == g++ ]] && continue
    grep -qE "^$package( |$)" <<<"$build_depends" ||
        fail "$package (scripts/packages.txt) is not in debian/control's Build-Depends"
done
for package in $(listed "$source_dir/scripts/test-packages.txt"); do
    grep -qE "^$package( .*)? <!nocheck>$" <<<"$build_depends" ||
        fail "$package (scripts/test-packages.txt) is not in Build-Depends with <!nocheck>"
done
finish
