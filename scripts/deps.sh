#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when any is missing.
# Usage: scripts/deps.sh [build|test|bench|peers]. Says one line when it installs; apt's output goes to
# build/deps.log and is shown only when the install fails.
set -euo pipefail

# The translations: lupdate and lrelease (qt6-l10n-tools), their CMake functions (qt6-tools-dev),
# and Qt's own, which the program loads for the user's language (qt6-translations-l10n). CPack's
# Debian package, which the README builds next, needs dpkg-shlibdeps (dpkg-dev) and file.
packages=(cmake ninja-build g++ qt6-base-dev libmpfr-dev fonts-dejavu-extra libfontconfig-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n dpkg-dev file)
case "${1:-build}" in
  test)
    packages+=(xvfb xauth xdotool libxcb1-dev desktop-file-utils appstream locales
      at-spi2-core python3-pyatspi dbus-x11 lintian dpkg-dev fakeroot file openbox)
    # The shell completion is checked with bash-completion's own loader.
    packages+=(bash-completion)
    # Fuzzing: clang's libFuzzer and sanitizer runtimes (tests/fuzz/).
    packages+=(clang-14 libclang-rt-14-dev)
    # The sources' formatting is checked against .clang-format (tests/format/).
    packages+=(clang-format-14)
    # ---- Cross suites (scripts/cross.sh): aarch64, i686, armhf, ppc64el, s390x and riscv64 under
    # qemu-user, MinGW under Wine. Their MPFR and GMP come into each build's own sysroot from
    # Debian's archive through an apt of its own, not installed: riscv64's from the source
    # packages, built with the cross compiler (GMP's Debian patches need autoreconf and m4).
    packages+=(qemu-user g++-aarch64-linux-gnu g++-i686-linux-gnu g++-arm-linux-gnueabihf
      g++-powerpc64le-linux-gnu g++-s390x-linux-gnu g++-riscv64-linux-gnu g++-mingw-w64-x86-64-win32
      wine64 m4 autoconf automake libtool)
    # ---- end of the cross suites
    ;;
  # The start-up rows time the window under a real X server with a window manager, as users start it;
  # the clipboard rows read the copy as a client does, with xclip.
  bench) packages+=(libbenchmark-dev xvfb xauth openbox xclip) ;;
  # bench/peers/: another log viewer opening the same files, under the same X server and window
  # manager, timed by bench/peers/measure.py.
  peers) packages+=(glogg xvfb xauth openbox python3) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

log="$(cd "$(dirname "$0")/.." && pwd)/build/deps.log"
mkdir -p "$(dirname "$log")"
echo "Installing Debian packages: ${missing[*]} (log: ${log#"$PWD"/})"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
install() {
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
if ! install >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "Installing the packages failed; the whole log is in $log" >&2
  exit 1
fi
