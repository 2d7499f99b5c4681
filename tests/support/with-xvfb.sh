#!/usr/bin/env bash
# Runs a command in a virtual X display of its own and returns its exit code.
#   with-xvfb.sh COMMAND [ARGS...]
# Xvfb picks a free display number itself (-displayfd), so parallel runs do
# not race for one as xvfb-run -a can; -noreset keeps it from resetting (and
# refusing connections meanwhile) whenever its last client disconnects.
set -u
dir="$(mktemp -d)"
xvfb=""
cleanup() {
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
    [[ -s "$dir/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$dir/display" ]]; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$dir/xvfb.log" >&2
    exit 125
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
"$@"
