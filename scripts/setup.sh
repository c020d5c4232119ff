#!/usr/bin/env bash
# Installs what a fresh Debian 12 lacks for building, playing and testing.
# Packages already there are skipped, so a second run asks apt nothing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  clang  # clang and clang++ (clang 14 on Debian 12): the test command's second compiler
  qt6-base-dev qt6-multimedia-dev libxcb1-dev
  qt6-charts-dev libqt6opengl6-dev  # Charts' CMake package needs OpenGL's, which Debian does not pull in
  sqlite3 libsqlite3-dev
  qt6-translations-l10n
  qt6-wayland  # so that a Wayland-only session starts the game too (X11 is preferred where there is one)
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils
  # The end-to-end test reads the tables as a screen reader does: a session bus
  # (dbus-daemon, dbus-send), the accessibility bus and its registry
  # (at-spi2-core), and Python's AT-SPI client (gir1.2-atspi-2.0, python3-gi).
  # Qt's own bridge is in libqt6gui6.
  dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi
  x11-xkb-utils  # setxkbmap: the keyboard's end-to-end scenario plays on a Russian layout too
  openbox  # a window manager, for the scenario that places the windows beside the table as a desktop does
  fonts-dejavu-core fonts-liberation
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
((${#missing[@]} > 0)) || exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# Another install or the system's automatic updates may hold the package
# manager's locks: wait for them rather than fail. apt waits for the dpkg lock
# itself; the lists lock of an update it does not, so that is retried here.
lock_wait=(-o DPkg::Lock::Timeout=900)
apt() {  # apt ARGS...: apt-get, retried while another holds a lock
  local log status deadline=$((SECONDS + 900))
  log=$(mktemp)
  while true; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" "$@" 2> "$log" || status=$?
    cat "$log" >&2
    if ((status == 0)) || ! grep -q 'Could not get lock\|Unable to lock' "$log" || ((SECONDS >= deadline)); then
      rm -f "$log"
      return "$status"
    fi
    echo "The package manager is busy; waiting for it." >&2
    sleep 5
  done
}
apt update
apt install -y --no-install-recommends "${missing[@]}"
