#!/usr/bin/env bash
# `make install` (scripts/install) into a DESTDIR under two prefixes: exactly
# the expected files under each, the programs stripped, and the list of
# them in the prefix's share/vyne; then `make uninstall` for each prefix,
# with no build directory at all (as after make clean), removes exactly
# what was installed there and the directories the install made that are
# left empty, never a directory that was there before or a file it did
# not install.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR INSTALL_LICENSE
set -uo pipefail
source "$(dirname "$0")/check.sh"
build=$1 source_dir=$2 licence=$3
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT

installed_under() { # PREFIX (relative): the files in the DESTDIR below it, but the other's
    (cd "$destdir" && find "$1" -type f ! -name other | sort | paste -sd ' ')
}
all_files() { (cd "$destdir" && find . -type f | sed 's|^\./||' | sort | paste -sd ' '); }
all_dirs() { (cd "$destdir" && find . -mindepth 1 -type d | sed 's|^\./||' | sort | paste -sd ' '); }
in_prefix() { # PREFIX FILE...: the files under the prefix, one line
    local prefix=$1
    shift
    printf "$prefix/%s\n" "$@" | sort | paste -sd ' '
}
make_uninstall() { # PREFIX: make uninstall, no build directory
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$source_dir" uninstall \
        BUILD="$destdir/no-build" PREFIX="$1" DESTDIR="$destdir" >/dev/null
}

expected=(
    bin/vyne bin/vyne-encode bin/vyne-render
    share/applications/vyne.desktop
    share/bash-completion/completions/vyne
    share/bash-completion/completions/vyne-encode
    share/bash-completion/completions/vyne-render
    share/doc/vyne/examples/CHART.DAT share/doc/vyne/examples/HALFTONE.DAT
    share/doc/vyne/examples/LETTER.DAT share/doc/vyne/examples/THIN.DAT
    share/icons/hicolor/scalable/apps/vyne.svg
    share/man/man1/vyne-encode.1 share/man/man1/vyne-render.1 share/man/man1/vyne.1
    share/vyne/install-manifest.txt
)
[[ $licence =~ ^(ON|TRUE|1|YES)$ ]] && expected+=(share/doc/vyne/LICENSE)

# What was there before: directories of the system, one of them empty
# (and left empty by the uninstall), and a file of someone else's.
mkdir -p "$destdir/usr/bin" "$destdir/usr/share/man/man1" "$destdir/usr/share/applications" \
    "$destdir/etc"
echo "not Vyne's" >"$destdir/usr/bin/other"
echo "not Vyne's" >"$destdir/etc/victim"
before_dirs=$(all_dirs)

# Twice under /usr: the second install over the first keeps what it made.
for prefix in /usr /usr /opt/vyne; do
    DESTDIR=$destdir bash "$source_dir/scripts/install" "$build" "$prefix" >/dev/null ||
        fail "scripts/install under $prefix"
done
for prefix in usr opt/vyne; do
    expect_equal "the files installed under /$prefix" "$(installed_under "$prefix")" \
        "$(in_prefix "$prefix" "${expected[@]}")"
    for program in vyne vyne-render vyne-encode; do
        file=$destdir/$prefix/bin/$program
        [[ -x $file ]] || fail "$program is not executable"
        readelf -S "$file" | grep -qE '\.symtab|\.debug_' && fail "$program is not stripped"
    done
done

# A file of the user's in a directory the install made keeps that
# directory; a line of the list that leads out of the prefix removes
# nothing.
echo "mine" >"$destdir/opt/vyne/share/doc/vyne/notes.txt"
manifest=$destdir/opt/vyne/share/vyne/install-manifest.txt
printf '%s\n' /etc/victim /opt/vyne/../../etc/victim /etc/ >>"$manifest"

make_uninstall /usr || fail "make uninstall PREFIX=/usr"
expect_equal "the files left after uninstalling /usr" "$(all_files)" \
    "$(printf '%s\n' etc/victim usr/bin/other "$(in_prefix opt/vyne "${expected[@]}" share/doc/vyne/notes.txt)" |
        tr ' ' '\n' | sort | paste -sd ' ')"
make_uninstall /opt/vyne || fail "make uninstall PREFIX=/opt/vyne"
expect_equal "the files left after uninstalling both" "$(all_files)" \
    "etc/victim opt/vyne/share/doc/vyne/notes.txt usr/bin/other"
expect_equal "the directories left" "$(all_dirs)" \
    "$({ tr ' ' '\n' <<<"$before_dirs"; printf '%s\n' opt opt/vyne opt/vyne/share \
        opt/vyne/share/doc opt/vyne/share/doc/vyne; } | sort | paste -sd ' ')"

make_uninstall /usr 2>/dev/null && fail "make uninstall with nothing installed succeeds"

# A prefix that the install made, directories above it too, goes with it.
DESTDIR=$destdir bash "$source_dir/scripts/install" "$build" /srv/vyne/1.0 >/dev/null ||
    fail "scripts/install under /srv/vyne/1.0"
make_uninstall /srv/vyne/1.0 || fail "make uninstall PREFIX=/srv/vyne/1.0"
[[ -e $destdir/srv ]] && fail "the directories made for /srv/vyne/1.0 are left"
finish
