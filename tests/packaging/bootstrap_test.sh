#!/usr/bin/env bash
# scripts/bootstrap with every package missing, against stand-ins for
# dpkg-query (nothing installed), sudo and apt-get on PATH: each list's
# heading is a whole sentence, apt's progress is shown as it reports it
# while its own chatter is not, and a failure of apt says what apt said.
# Usage: bootstrap_test.sh SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/check.sh"
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# Writes on the descriptor that APT::Status-Fd names what apt-get writes
# there, and chatter on its standard output and error.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
fd=
for arg; do [[ $arg == APT::Status-Fd=* ]] && fd=${arg#*=}; done
status() { [[ -n $fd ]] && echo "$1" >&"$fd"; }
echo "Reading package lists..."
case " $* " in
    *" update "*)
        status "dlstatus:1:0.0000:Retrieving file 1 of 2"
        status "dlstatus:2:100.0000:Retrieving file 2 of 2"
        ;;
    *" install "*)
        status "dlstatus:1:0.0000:Retrieving file 1 of 1"
        status "pmstatus:dpkg-exec:0.0000:Running dpkg"
        status "pmstatus:stand-in:20.0000:Unpacking stand-in (1.0)"
        status "pmstatus:stand-in:24.0000:Preparing to configure stand-in (1.0)"
        status "pmstatus:stand-in:100.0000:Installed stand-in (1.0)"
        [[ -n ${APT_FAILS:-} ]] && { echo "E: Sub-process /usr/bin/dpkg returned an error code (1)" >&2; exit 100; }
        ;;
esac
exit 0
EOF
chmod +x "$work/bin"/*
lists=(test bench fuzz lint deb reach)
out=$(PATH=$work/bin:$PATH bash "$source_dir/scripts/bootstrap" "${lists[@]}" 2>&1)
status=$?
expect_equal "bootstrap's status" "$status" 0

# The headings: the lines between the first and the packages' own, which
# are indented, and apt's progress.
headings=$(sed -n '2,$p' <<<"$out" | grep -v -e '^  ' -e '^bootstrap:')
expect_equal "one heading a list" "$(wc -l <<<"$headings")" "$((${#lists[@]} + 1))"
while IFS= read -r heading; do
    [[ $heading =~ ^[A-Z][^.]*\([^.]*\)\.$|^[A-Z][^.]*\.$ ]] ||
        fail "the heading [$heading] is not one whole sentence"
    found=0
    for list in "$source_dir"/scripts/*packages.txt; do
        comment=$(sed -n '/^#/!q; s/^# \{0,1\}//p' "$list" | paste -sd ' ')
        [[ $comment == "$heading"* ]] && found=1
    done
    ((found)) || fail "the heading [$heading] is not the beginning of a list's comment"
done <<<"$headings"

# apt's progress as apt reports it, in order; on no terminal a line at each
# tenth of the way and at each change of phase, none for a step within the
# same tenth.
progress=$(grep -E '^bootstrap: +[0-9]+% ' <<<"$out" | paste -sd '|')
expect_equal "the progress lines" "$progress" "$(paste -sd '|' <<'EOF'
bootstrap:   0% Retrieving file 1 of 2
bootstrap: 100% Retrieving file 2 of 2
bootstrap:   0% Retrieving file 1 of 1
bootstrap:   0% Running dpkg
bootstrap:  20% Unpacking stand-in (1.0)
bootstrap: 100% Installed stand-in (1.0)
EOF
)"
grep -q 'Reading package lists' <<<"$out" && fail "apt's chatter is shown"

out=$(APT_FAILS=1 PATH=$work/bin:$PATH bash "$source_dir/scripts/bootstrap" test 2>&1)
status=$?
[[ $status != 0 ]] || fail "bootstrap succeeds where apt-get fails"
grep -q 'E: Sub-process /usr/bin/dpkg returned an error code' <<<"$out" ||
    fail "a failure of apt-get does not show what it said: [$out]"
finish
