#!/usr/bin/env bash
# The core's checks cross-built for other processors and Windows, each run under its emulator
# (qemu-user; Wine for MinGW), all at once in the background; ./test calls this after its own
# suites. A target whose tools are missing is skipped with a line saying so (scripts/deps.sh test
# installs them). Each suite's output goes to build-<target>.log, shown when it fails.
# Usage: scripts/cross.sh [target...]   (default: all; exits non-zero if any suite fails)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TWOLINK_CROSS_JOBS:-3}

# target  toolchain file            compiler                      emulator      Debian arch  sysroot
targets=(
  "aarch64 aarch64-linux-gnu       aarch64-linux-gnu-g++          qemu-aarch64  arm64        no"
  "i686    i686-linux-gnu          i686-linux-gnu-g++             qemu-i386     i386         yes"
  "armhf   arm-linux-gnueabihf     arm-linux-gnueabihf-g++        qemu-arm      armhf        yes"
  "ppc64el powerpc64le-linux-gnu   powerpc64le-linux-gnu-g++      qemu-ppc64le  ppc64el      yes"
  "s390x   s390x-linux-gnu         s390x-linux-gnu-g++            qemu-s390x    s390x        yes"
  "mingw   x86_64-w64-mingw32      x86_64-w64-mingw32-g++         wine64        -            no"
  "riscv64 riscv64-linux-gnu       riscv64-linux-gnu-g++          qemu-riscv64  riscv64      given"
)

# MPFR and GMP for the target, from Debian's packages unpacked into the build's own sysroot: the
# host's libraries stay as they are (a multiarch install would need the host's C library at the
# same revision for every architecture, which the archive does not always have).
sysroot() {
  local dir=$1 arch=$2
  [ -e "$dir/.complete" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir/debs"
  (cd "$dir/debs" && apt-get download -q "libmpfr-dev:$arch" "libgmp-dev:$arch") 2>&1 | grep -v '^W: Download is performed unsandboxed' || true
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir"; done
  touch "$dir/.complete"
}

suite() {
  local name=$1 toolchain=$2 arch=$3 use_sysroot=$4
  local dir=build-$name extra=()
  if [ "$use_sysroot" = yes ]; then
    sysroot "$dir/sysroot" "$arch"
    extra+=("-DTWOLINK_SYSROOT=$PWD/$dir/sysroot")
  elif [ "$use_sysroot" = given ]; then
    extra+=("-DTWOLINK_SYSROOT=$TWOLINK_RISCV64_SYSROOT")
  fi
  # Wine keeps its own prefix in the build tree, made on the first run.
  export WINEPREFIX=$PWD/$dir/wine WINEDEBUG=-all
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWOLINK_CORE_ONLY=ON -DTWOLINK_BUILD_TESTS=ON \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" "${extra[@]}"
  cmake --build "$dir" -j "$jobs"
  # Two Wine processes meeting a prefix that does not exist yet race to make it (one fails with
  # "chdir to /tmp/wine-…/server-…"), so the Windows checks run one at a time, the first making it.
  ctest --test-dir "$dir" --output-on-failure -j "$( [ "$name" = mingw ] && echo 1 || echo 2 )"
}

want=("$@")
pids=() names=()
for line in "${targets[@]}"; do
  read -r name toolchain compiler emulator arch use_sysroot <<<"$line"
  if [ ${#want[@]} -gt 0 ] && [[ " ${want[*]} " != *" $name "* ]]; then continue; fi
  if ! command -v "$compiler" >/dev/null || ! { command -v "$emulator" >/dev/null || [ -x "/usr/lib/wine/$emulator" ]; }; then
    echo "cross: $name tools missing ($compiler, $emulator): skipping the $name suite"
    continue
  fi
  if [ "$name" = aarch64 ] && [ ! -e /usr/lib/aarch64-linux-gnu/libmpfr.a ]; then
    echo "cross: libmpfr-dev:arm64 missing: skipping the aarch64 suite"
    continue
  fi
  # Debian 12 has no MPFR for riscv64; it runs only with a sysroot that has one.
  if [ "$name" = riscv64 ] && [ ! -e "${TWOLINK_RISCV64_SYSROOT:-/nonexistent}/usr/lib/riscv64-linux-gnu/libmpfr.a" ]; then
    echo "cross: no riscv64 MPFR (TWOLINK_RISCV64_SYSROOT): skipping the riscv64 suite"
    continue
  fi
  start=$SECONDS
  ( status=0
    suite "$name" "$toolchain" "$arch" "$use_sysroot" >"build-$name.log" 2>&1 || status=$?
    echo "cross: $name $( [ $status -eq 0 ] && echo passed || echo FAILED ) in $((SECONDS - start)) s: $(grep -E 'tests passed|tests failed' "build-$name.log" | tail -1)"
    exit $status ) &
  pids+=($!) names+=("$name")
done
failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
for name in "${failed[@]}"; do
  echo "---- build-$name.log (last 60 lines)"
  tail -n 60 "build-$name.log"
done
[ ${#failed[@]} -eq 0 ] || { echo "cross: failed: ${failed[*]}"; exit 1; }
