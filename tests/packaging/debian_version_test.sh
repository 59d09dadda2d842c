#!/usr/bin/env bash
# The Debian package carries the project's version.
# Usage: debian_version_test.sh CHANGELOG VERSION
set -uo pipefail
source "$(dirname "$0")/check.sh"
expect_equal "the version of debian/changelog's last entry" \
    "$(sed -n '1s/^vyne (\([^)]*\)).*/\1/p' "$1")" "$2"
finish
