#!/usr/bin/env bash
# The game's start to the player dialog, and its resident memory then, against
# a bare Qt window in the same run, in a private X server:
#
#   bench/ui/start_time.sh BUILD_DIR [NAME=PROGRAM_FOLDER ...] [-- benchmark options]
#
# BUILD_DIR is installed into a folder of its own and measured as "build",
# once as a fresh start and once with "Подсказки" left ticked; each other
# installed program folder given (an older build, say) is measured as NAME.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

programs=()
while (($#)) && [[ "$1" != "--" ]]; do
  programs+=(--program "$1")
  shift
done
[[ "${1:-}" == "--" ]] && shift

cmake --install "$build_dir" --prefix "$work/build" > /dev/null
programs+=(--program "build=$work/build" --hints "build=$work/build")

export XAUTHORITY="$work/xauthority"
: > "$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"  # the server learns the cookie from here
exec {display_fd}> "$work/display"
# -noreset: each start is the server's only client, and a reset between two would refuse the next.
Xvfb -displayfd "$display_fd" -auth "$XAUTHORITY" -nolisten tcp -noreset -screen 0 1280x1024x24 > /dev/null 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(tr -dc '0-9' < "$work/display")"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"

"$build_dir/bench/ui/bench_start" "${programs[@]}" "$@"
