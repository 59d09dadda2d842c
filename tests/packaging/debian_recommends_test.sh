#!/usr/bin/env bash
# Under Wayland SDL draws the window's title bar and close button through a
# libdecor plugin, which nothing the package depends on pulls in: the binary
# package recommends it, it is a package of Debian 12, and the README names
# it for those who install without recommendations.
# Usage: debian_recommends_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/check.sh"
source_dir=$1
plugin=libdecor-0-plugin-1-cairo
recommends=$(sed -n '/^Package: vyne$/,/^$/p' "$source_dir/debian/control" |
    sed -n '/^Recommends:/,/^[A-Z]/p' | sed '1s/^Recommends://; /^[A-Z]/d' | tr ',' '\n' |
    sed 's/^ *//; s/ *$//' | grep -v '^$')
grep -qx "$plugin" <<<"$recommends" || fail "the package does not recommend $plugin"
if command -v apt-cache >/dev/null; then
    apt-cache show "$plugin" >/dev/null 2>&1 || fail "$plugin is no package apt knows"
fi
grep -q "apt-get install $plugin" "$source_dir/README.md" ||
    fail "the README does not say to install $plugin"
finish
