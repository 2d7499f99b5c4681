#!/usr/bin/env bash
# Runs the game's executable as a person would, in a virtual X display of its
# own (tests/support/with-xvfb.sh) with SDL's dummy sound driver. SHOTS is
# screen_shots, which takes the screenshots; every wait below ends as soon as
# what it waits for holds, within its time limit.
#
#   program.sh splash SKARNEL SHOTS CHECKER SCREEN_CHECKER OUT_DIR
#       The window titled "Skarnel" opens at 768 x 720 and shows the start-up
#       splash, which lasts a second from the console's first frame and hands
#       over to the title menu. From the moment the window exists each new
#       picture of the screen is kept as OUT_DIR/splash-N.png (with
#       splash-N.log), and they are checked in turn while more are taken: the
#       first that matches the console's own picture (CHECKER,
#       splash_shot_check) passes and is copied to splash.png; one that shows
#       the title menu (SCREEN_CHECKER, screen_shot_check) before any showed
#       the splash fails, as does none of them within 60 s. Ends the program
#       with SIGTERM, which closes the window: the process then ends with the
#       loop's result, 0.
#   program.sh play SKARNEL SHOTS CHECKER OUT_DIR
#       After the splash the window shows the title menu; S and W typed into
#       the window move its selection, Enter starts the first level. Each
#       screen must match the picture the program draws headless (CHECKER,
#       screen_shot_check) within 20 s; the screenshots are kept in OUT_DIR.
#   program.sh error-box PROGRAM SHOTS OUT_DIR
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
#   program.sh menu PROGRAM SHOTS CHECKER OUT_DIR ARGUMENT...
#       Started with window attributes out of range, the program traces each
#       ARGUMENT as ignored ("out of range") and still reaches the title menu
#       within 20 s.
set -u
mode="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
xvfb="$here/../../support/with-xvfb.sh"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Inside the display: waits up to 30 s for a window with that exact title to
# be viewable and prints its id. (xwininfo rather than xdotool search, which
# misses the message box's UTF-8 title.) SDL may replace its first window with
# one it can draw into with OpenGL, at the same place and size: what needs the
# window itself rather than its place looks it up again (type_key).
find_window() {
    local id deadline=$((SECONDS + 30))
    while :; do
        id="$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .*/\1/p" | head -n 1)"
        if [[ -n "$id" ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            xdotool getwindowgeometry "$id" >/dev/null 2>&1; then
            echo "$id"
            return 0
        fi
        if ((SECONDS >= deadline)); then
            return 1
        fi
        sleep 0.05
    done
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
# (checker, out): screenshots, each checked as soon as it is taken, until one
# matches; the last is kept with the checker's log.
shows() {
    local screen="$1" deadline=$((SECONDS + 20)) code
    while :; do
        "$shots" "$out/$screen.png" || return 1
        "$checker" "$out/$screen.png" "$X" "$Y" "$out/$screen-reference.png" "$screen" \
            >"$out/$screen.log" 2>&1
        code=$?
        if [[ "$code" -eq 0 ]]; then
            echo "program: the window shows $screen"
            return 0
        fi
        # 1 is another picture; anything else a checker that cannot check.
        if [[ "$code" -ne 1 || "$SECONDS" -ge "$deadline" ]]; then
            break
        fi
    done
    echo "program: the window never showed $screen" >&2
    cat "$out/$screen.log" >&2
    return 1
}

# Inside the display: types KEY into the game's window, pressed and let go
# at once: the game acts on the press as it comes. (Held down for a while, the
# key would be pressed again by the X server's autorepeat whenever a loaded
# machine stretched the while past the repeat's delay.)
type_key() {
    local window
    window="$(find_window Skarnel)" || window="$id"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --delay 0 "$1"
}

case "$mode" in
splash-inside)
    program="$1" shots="$2" checker="$3" screen_checker="$4" out="$5"
    rm -f "$out"/splash*.png "$out"/splash*.log
    "$program" &
    pid=$!
    game_window
    echo "program: window $id at $X,$Y, ${WIDTH}x${HEIGHT}"
    status=0
    if [[ "$WIDTH" -ne 768 || "$HEIGHT" -ne 720 ]]; then
        echo "program: the window is ${WIDTH}x${HEIGHT}, expected 768x720" >&2
        status=1
    fi
    # The splash may show for well under its second (its first frame reaches
    # the screen late), and a check takes longer than a frame: the shots are
    # taken back to back while the earlier ones are checked.
    exec {pictures}< <("$shots" "$out/splash" 60)
    shots_pid=$!
    seen="" shot="" taken="" log=""
    while read -r -u "$pictures" shot taken; do
        log="${shot%.png}.log"
        "$checker" "$shot" "$X" "$Y" "$out/splash-reference.png" >"$log" 2>&1
        code=$?
        if [[ "$code" -eq 0 ]]; then
            seen=splash
            break
        fi
        if [[ "$code" -eq 1 ]]; then
            "$screen_checker" "$shot" "$X" "$Y" "$out/splash-menu-reference.png" menu \
                >>"$log" 2>&1
            code=$?
            if [[ "$code" -eq 0 ]]; then
                seen=menu
                break
            fi
        fi
        if [[ "$code" -ne 1 ]]; then
            seen=error
            break
        fi
    done
    # The shots end once no one reads them.
    exec {pictures}<&-
    wait "$shots_pid"
    case "$seen" in
    splash)
        cp "$shot" "$out/splash.png"
        echo "program: $shot, taken $taken ms into the shots, shows the splash"
        ;;
    menu)
        echo "program: $shot, taken $taken ms into the shots, shows the title menu;" \
            "no screenshot before it showed the splash" >&2
        status=1
        ;;
    error)
        echo "program: $shot could not be checked:" >&2
        cat "$log" >&2
        status=1
        ;;
    *)
        echo "program: no screenshot within 60 s showed the splash" >&2
        status=1
        ;;
    esac
    if [[ "$seen" != splash ]]; then
        for earlier in "$out"/splash-*.log; do
            if [[ -f "$earlier" && "$earlier" != "$log" ]]; then
                echo "program: $earlier:" >&2
                cat "$earlier" >&2
            fi
        done
    fi
    close_game
    exit "$status"
    ;;
splash)
    program="$1" shots="$2" checker="$3" screen_checker="$4" out="$5"
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" splash-inside "$program" "$shots" "$checker" "$screen_checker" \
        "$out"
    ;;
play-inside)
    program="$1" shots="$2" checker="$3" out="$4"
    "$program" &
    pid=$!
    game_window
    status=0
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
    program="$1" shots="$2" checker="$3" out="$4"
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" play-inside "$program" "$shots" "$checker" "$out"
    ;;
error-box-inside)
    program="$1" shots="$2" out="$3"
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
        "$shots" "$out/error-box.png" || status=1
        eval "$(xdotool getwindowgeometry --shell "$id")"
        # No window manager gives the box the focus: the key goes to the
        # window under the pointer, once the pointer is there.
        xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key --delay 0 Return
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
    program="$1" shots="$2" out="$3"
    mkdir -p "$out"
    timeout -k 5 60 "$xvfb" "$0" error-box-inside "$program" "$shots" "$out"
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
    program="$1" shots="$2" checker="$3" out="$4"
    shift 4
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
    program="$1" shots="$2" checker="$3" out="$4"
    shift 4
    mkdir -p "$out"
    timeout -k 5 120 "$xvfb" "$0" menu-inside "$program" "$shots" "$checker" "$out" "$@"
    ;;
*)
    echo "usage: program.sh splash|play|error-box|error-text|no-display|menu ..." >&2
    exit 2
    ;;
esac
