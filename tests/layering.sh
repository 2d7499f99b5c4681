#!/usr/bin/env bash
# layering.sh ROOT: the include arrows between the folders point one way.
#   kit/ sees nothing above it; only kit/sdl sees SDL.
#   morv/ sees no game; of kit, only morv/openfl sees anything.
#   src/shared sees only morv; src/ecs and its components see only themselves
#   and src/shared of the game.
#   Of the game, only the process's main (src/main.cpp) names a backend.
# Prints every include that points the wrong way, and fails if there is one.
set -u
root="$1"
cd "$root" || exit 2
status=0

# forbid DESCRIPTION PATTERN ALLOWED FILES...: no line of FILES includes a
# path that starts with PATTERN, unless it starts with ALLOWED.
forbid() {
    local what="$1" pattern="$2" allowed="$3"
    shift 3
    local include='^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
    local found
    found="$(grep -nE '^[[:space:]]*#[[:space:]]*include' /dev/null "$@" |
        grep -E "$include($pattern)" | grep -vE "$include($allowed)")"
    if [[ -n "$found" ]]; then
        echo "$what:"
        echo "$found"
        status=1
    fi
}

sources() {
    find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) | sort
}

mapfile -t kit_core < <(sources kit | grep -v '^kit/sdl/')
mapfile -t morv_core < <(sources morv | grep -v '^morv/openfl/')
mapfile -t shared < <(sources src/shared)
mapfile -t ecs < <(sources src/ecs | grep -v '^src/ecs/systems/')
mapfile -t game < <(sources src | grep -v '^src/main\.cpp$')

never='^$'
forbid "kit includes the console or the game" 'morv/|src/' "$never" $(sources kit)
forbid "SDL outside kit/sdl" 'SDL' "$never" "${kit_core[@]}" $(sources morv src)
forbid "the console includes the game" 'src/' "$never" $(sources morv)
forbid "the console's core includes the platform" 'kit/' "$never" "${morv_core[@]}"
forbid "the game's shared types include the game" 'src/' 'src/shared/' "${shared[@]}"
forbid "the entity framework includes the game above it" 'src/' 'src/shared/|src/ecs/[^/]+\.h|src/ecs/components/' "${ecs[@]}"
forbid "the game names a platform backend" 'kit/(headless|sdl)/' "$never" "${game[@]}"
exit "$status"
