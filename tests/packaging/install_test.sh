#!/usr/bin/env bash
# `make install`'s step into a DESTDIR: exactly the expected files under the
# prefix, the programs stripped; then scripts/uninstall with the manifest
# removes every one of them.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR INSTALL_LICENSE
set -uo pipefail
source "$(dirname "$0")/check.sh"
build=$1 source_dir=$2 licence=$3
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT

expected=(
    usr/bin/vyne usr/bin/vyne-encode usr/bin/vyne-render
    usr/share/applications/vyne.desktop
    usr/share/bash-completion/completions/vyne
    usr/share/bash-completion/completions/vyne-encode
    usr/share/bash-completion/completions/vyne-render
    usr/share/doc/vyne/examples/CHART.DAT usr/share/doc/vyne/examples/HALFTONE.DAT
    usr/share/doc/vyne/examples/LETTER.DAT usr/share/doc/vyne/examples/THIN.DAT
    usr/share/icons/hicolor/scalable/apps/vyne.svg
    usr/share/man/man1/vyne-encode.1 usr/share/man/man1/vyne-render.1 usr/share/man/man1/vyne.1
)
[[ $licence =~ ^(ON|TRUE|1|YES)$ ]] && expected+=(usr/share/doc/vyne/LICENSE)

DESTDIR=$destdir cmake --install "$build" --prefix /usr --strip >/dev/null ||
    fail "cmake --install"
installed=$(cd "$destdir" && find . -type f | sed 's|^\./||' | sort | paste -sd ' ')
expect_equal "the files installed" "$installed" "$(printf '%s\n' "${expected[@]}" | sort | paste -sd ' ')"
for program in vyne vyne-render vyne-encode; do
    file=$destdir/usr/bin/$program
    [[ -x $file ]] || fail "$program is not executable"
    readelf -S "$file" | grep -qE '\.symtab|\.debug_' && fail "$program is not stripped"
done

manifest=$destdir.manifest
sed "s|^|$destdir|" "$build/install_manifest.txt" >"$manifest"
bash "$source_dir/scripts/uninstall" "$manifest" >/dev/null || fail "scripts/uninstall"
left=$(cd "$destdir" && find . -type f | paste -sd ' ')
expect_equal "the files left after uninstall" "$left" ""
[[ -e $destdir/usr/share/doc/vyne ]] && fail "usr/share/doc/vyne is left"
rm -f "$manifest"
finish
