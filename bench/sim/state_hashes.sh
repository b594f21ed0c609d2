#!/usr/bin/env bash
# Prints the state hash of a fixed set of headless battles, one a line, each on a fresh store:
# compare the output before and after a change that must not alter the game.
set -eu
bin=${1:-build/bin/ironshift}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() {
    rm -f "$dir/prefs.sqlite3"
    printf '%-40s %s\n' "$*" "$("$bin" sim "$@" --hash --prefs "$dir/prefs.sqlite3" 2>&1 | sed -n 's/^hash: //p')"
}
for mode in 1 2 3; do
    for level in 1 2 3; do run --mode $mode --level $level; done
done
for vehicle in 0 1 2; do run --mode 2 --level 2 --vehicle $vehicle; done
run --mode 1 --level 1 --seed 7
for mode in 1 2 3; do run --mode $mode --level 1 --bot; done
run --mode 1 --level 1 --bot --seed 3
run --mode 2 --level 1 --bot --robot
run --mode 3 --level 1 --bot --robot --seed 5
