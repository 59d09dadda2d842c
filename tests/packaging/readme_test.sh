#!/usr/bin/env bash
# The README's first command, within its first lines, is what a bare
# Debian 12 needs before any other: make and git from apt-get; no command
# that needs either comes before it.
# Usage: readme_test.sh README
set -uo pipefail
source "$(dirname "$0")/check.sh"
readme=$1
first_lines=12
commands=$(head -n "$first_lines" "$readme" | sed -n 's/^    //p')
first=$(head -n 1 <<<"$commands")
read -ra words <<<"${first#sudo }"
[[ ${words[0]:-} == apt-get && ${words[1]:-} == install ]] ||
    fail "the README's first command is [$first], not apt-get install"
for package in make git; do
    [[ " ${words[*]:2} " == *" $package "* ]] || fail "the first command does not install $package"
done
finish
