# Shared by the packaging tests: each failed check prints a line and makes
# the test fail at its end, so that one run shows every fault.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() { # WHAT ACTUAL EXPECTED
    [[ $2 == "$3" ]] || fail "$1: got [$2], expected [$3]"
}
finish() {
    ((failures == 0)) || { echo "$failures checks failed" >&2; exit 1; }
    echo "all checks passed"
}
# The long options a program's --help names.
help_options() {
    "$1" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u
}
