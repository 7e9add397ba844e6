#!/bin/sh
# Runs a command and passes when it exits with 0 and its output (standard
# output and error together) matches PATTERN, a Perl regular expression that
# may span lines (\n). Both are needed: a program that prints the right
# state and then crashes, hangs until killed or exits with an error fails.
#
# Usage: expect-clean-run.sh PATTERN COMMAND [ARGUMENT]...
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
    echo "expect-clean-run: exit status $status, not 0" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -Pzq -- "$pattern"; then
    echo "expect-clean-run: no output matches: $pattern" >&2
    exit 1
fi
