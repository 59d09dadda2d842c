#!/usr/bin/env bash
# The desktop entry: valid for desktop-file-validate, starting the viewer in
# its window with the chosen file, in the menus for graphics viewers.
# Usage: desktop_entry_test.sh DESKTOP_FILE
set -uo pipefail
source "$(dirname "$0")/check.sh"
entry=$1
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
expect_equal "its report" "$report" ""
value() { sed -n "s/^$1=//p" "$entry"; }
expect_equal "Type" "$(value Type)" "Application"
expect_equal "Exec" "$(value Exec)" "vyne --window %f"
expect_equal "Categories" "$(value Categories)" "Graphics;Viewer;"
expect_equal "Icon" "$(value Icon)" "vyne"
expect_equal "Terminal" "$(value Terminal)" "false"
finish
