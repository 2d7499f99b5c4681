#!/usr/bin/env bash
# Runs the SDL smoke program in a virtual X display with SDL's dummy sound
# driver; passes when the program ends with exit code 3.
#   smoke.sh PROGRAM SCREENSHOT.png [--window-NAME=VALUE...]
set -u
program="$1"
screenshot="$2"
shift 2
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
rm -f "$screenshot"
timeout -k 5 90 "$(dirname "$0")/../../support/with-xvfb.sh" \
    "$program" window "$screenshot" "$@"
code=$?
if [[ "$code" -ne 3 ]]; then
    echo "smoke: ended with code $code, expected 3" >&2
    exit 1
fi
echo "smoke: ended with code 3 as expected"
