#!/usr/bin/env bash
# Runs the game's executable as a person would, in a virtual X display of its
# own (tests/support/with-xvfb.sh) with SDL's dummy sound driver.
#
#   program.sh splash SKARNEL CHECKER OUT_DIR
#       The window titled "Skarnel" opens at 768 x 720 and shows the start-up
#       splash: one of the screenshots taken in its first second (after
#       which the title menu follows) must match the console's own picture
#       (CHECKER, splash_shot_check). Ends the program with SIGTERM, which
#       closes the window: the process then ends with the loop's result, 0.
#   program.sh play SKARNEL CHECKER OUT_DIR
#       After the splash the window shows the title menu; S and W typed into
#       the window move its selection, Enter starts the first level. Each
#       screen must match the picture the program draws headless (CHECKER,
#       screen_shot_check); the screenshots are kept in OUT_DIR.
#   program.sh error-box PROGRAM OUT_DIR
#       PROGRAM fails at start-up: the message box titled "Error" appears
#       before any window; OK (Return) ends the process with -1 (status 255).
#   program.sh error-text PROGRAM TEXT
#       Without a display the message box falls back to standard error:
#       "Error: TEXT", and status 255.
#   program.sh no-display PROGRAM unset|silent
#       Without a display, DISPLAY unset or naming one where no X server
#       listens, and no video driver chosen (SDL_VIDEODRIVER unset), the
#       window cannot open: "Error: Cannot open the window: ..." on standard
#       error, and status 255.
#   program.sh menu PROGRAM CHECKER OUT_DIR ARGUMENT...
#       Started with window attributes out of range, the program traces each
#       ARGUMENT as ignored ("out of range") and still reaches the title menu.
set -u
mode="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
xvfb="$here/../../support/with-xvfb.sh"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Inside the display: waits up to 30 s for a window with that exact title
# and prints its id. (xwininfo rather than xdotool search, which misses the
# message box's UTF-8 title.) SDL replaces its first window with one it can
# draw into with OpenGL moments after opening it: an id counts once two looks
# 0.2 s apart find the same one and its geometry can be read.
find_window() {
    local id previous=""
    for _ in $(seq 1 150); do
        id="$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .*/\1/p" | head -n 1)"
        if [[ -n "$id" && "$id" == "$previous" ]] &&
            xdotool getwindowgeometry "$id" >/dev/null 2>&1; then
            echo "$id"
            return 0
        fi
        previous="$id"
        sleep 0.2
    done
    return 1
}

# Inside the display, with the game started in the background as $pid: waits
# for its window and reads its id and geometry (id, X, Y, WIDTH, HEIGHT);
# without a window, ends the game and the script.
game_window() {
    id="$(find_window Skarnel)"
    if [[ -z "$id" ]]; then
        echo "program: no window titled Skarnel" >&2
        kill -TERM "$pid" 2>/dev/null
        wait "$pid"
        exit 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$id")"
}

# Ends the game with SIGTERM, which closes its window: the process must then
# end with the loop's result, 0 (else status=1).
close_game() {
    kill -TERM "$pid"
    wait "$pid"
    local code=$?
    if [[ "$code" -ne 0 ]]; then
        echo "program: ended with status $code after its window closed, expected 0" >&2
        status=1
    fi
}

# Inside the display: waits up to 20 s for the window at X,Y to show SCREEN
# (checker, out), keeping the shot.
shows() {
    local screen="$1"
    for _ in $(seq 1 40); do
        import -window root "$out/$screen.png"
        if "$checker" "$out/$screen.png" "$X" "$Y" "$out/$screen-reference.png" "$screen" \
            >"$out/$screen.log" 2>&1; then
            echo "program: the window shows $screen"
            return 0
        fi
        sleep 0.5
    done
    echo "program: the window never showed $screen" >&2
    cat "$out/$screen.log" >&2
    return 1
}

case "$mode" in
splash-inside)
    program="$1" checker="$2" out="$3"
    "$program" &
    pid=$!
    game_window
    echo "program: window $id at $X,$Y, ${WIDTH}x${HEIGHT}"
    status=0
    if [[ "$WIDTH" -ne 768 || "$HEIGHT" -ne 720 ]]; then
        echo "program: the window is ${WIDTH}x${HEIGHT}, expected 768x720" >&2
        status=1
    fi
    # The splash lasts a second: shots through its first half, checked
    # afterwards, one of which must show it.
    for i in 1 2 3 4 5; do
        sleep 0.1
        import -window root "$out/splash-$i.png"
    done
    seen=1
    for i in 1 2 3 4 5; do
        if [[ -s "$out/splash-$i.png" ]] &&
            "$checker" "$out/splash-$i.png" "$X" "$Y" "$out/splash-reference.png"; then
            cp "$out/splash-$i.png" "$out/splash.png"
            seen=0
            break
        fi
    done
    if [[ "$seen" -ne 0 ]]; then
        echo "program: no screenshot shows the splash" >&2
        status=1
    fi
    close_game
    exit "$status"
    ;;
splash)
    program="$1" checker="$2" out="$3"
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" splash-inside "$program" "$checker" "$out"
    ;;
play-inside)
    program="$1" checker="$2" out="$3"
    "$program" &
    pid=$!
    game_window
    status=0
    type_key() {
        xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
        xdotool keydown "$1" sleep 0.1 keyup "$1"
    }
    shows menu || status=1
    type_key s
    shows menu-exit || status=1
    type_key w
    shows menu || status=1
    type_key Return
    shows level || status=1
    close_game
    exit "$status"
    ;;
play)
    program="$1" checker="$2" out="$3"
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" play-inside "$program" "$checker" "$out"
    ;;
error-box-inside)
    program="$1" out="$2"
    "$program" &
    pid=$!
    id="$(find_window Error)"
    status=0
    if [[ -z "$id" ]]; then
        echo "program: no message box titled Error" >&2
        kill -TERM "$pid" 2>/dev/null
        status=1
    else
        # No window but the box: it came before the game's window.
        if xwininfo -root -tree | grep -q '"Skarnel":'; then
            echo "program: the game's window exists beside the error box" >&2
            status=1
        fi
        import -window root "$out/error-box.png" || status=1
        eval "$(xdotool getwindowgeometry --shell "$id")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 key Return
    fi
    wait "$pid"
    code=$?
    if [[ "$code" -ne 255 ]]; then
        echo "program: ended with status $code, expected 255" >&2
        status=1
    else
        echo "program: the error box closed, status 255"
    fi
    exit "$status"
    ;;
error-box)
    program="$1" out="$2"
    mkdir -p "$out"
    timeout -k 5 60 "$xvfb" "$0" error-box-inside "$program" "$out"
    ;;
error-text)
    program="$1" text="$2"
    output="$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout -k 5 30 "$program" 2>&1)"
    code=$?
    echo "$output"
    if [[ "$code" -ne 255 ]]; then
        echo "program: ended with status $code, expected 255" >&2
        exit 1
    fi
    if ! grep -qxF "Error: $text" <<<"$output"; then
        echo "program: no line \"Error: $text\"" >&2
        exit 1
    fi
    ;;
no-display)
    program="$1" display="$2"
    environment=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
    if [[ "$display" == silent ]]; then
        # A display number that no X server holds (no lock file, no socket).
        n=99
        while [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]]; do
            n=$((n + 1))
        done
        environment+=("DISPLAY=:$n")
    fi
    errors="$(mktemp)"
    trap 'rm -f "$errors"' EXIT
    env "${environment[@]}" timeout -k 5 30 "$program" 2>"$errors"
    code=$?
    cat "$errors"
    if [[ "$code" -ne 255 ]]; then
        echo "program: ended with status $code, expected 255" >&2
        exit 1
    fi
    if ! grep -q '^Error: Cannot open the window: .' "$errors"; then
        echo "program: no line \"Error: Cannot open the window: ...\" on standard error" >&2
        exit 1
    fi
    ;;
menu-inside)
    program="$1" checker="$2" out="$3"
    shift 3
    "$program" "$@" >"$out/stdout.txt" &
    pid=$!
    game_window
    status=0
    shows menu || status=1
    close_game
    cat "$out/stdout.txt"
    for argument in "$@"; do
        if ! grep -qF ": Ignored argument \"$argument\": out of range" "$out/stdout.txt"; then
            echo "program: no trace line ignoring \"$argument\" as out of range" >&2
            status=1
        fi
    done
    exit "$status"
    ;;
menu)
    program="$1" checker="$2" out="$3"
    shift 3
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" menu-inside "$program" "$checker" "$out" "$@"
    ;;
*)
    echo "usage: program.sh splash|play|error-box|error-text|no-display|menu ..." >&2
    exit 2
    ;;
esac
