#!/usr/bin/env bash
# The core's checks cross-built for other processors and Windows, each run under its emulator
# (qemu-user; Wine for MinGW), several at once in the background; ./test calls this after its own
# suites. Together they run at most CMAKE_BUILD_PARALLEL_LEVEL build jobs and CTEST_PARALLEL_LEVEL
# test jobs (as ./test: the first defaults to the number of cores, the second to the first), shared
# out among the suites that run at the same time. A target whose tools are missing is skipped with
# a line saying so (scripts/deps.sh test installs them all). Each suite's output goes to
# build-<target>.log, shown when it fails, and its test results to build-<target>/junit.xml.
# Usage: scripts/cross.sh [target...]   (default: all; exits non-zero if any suite fails)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$jobs}

# MPFR and GMP for a Linux target come from Debian's own archive, into a sysroot of the target's
# build: "debs" unpacks the target's binary packages, "source" builds Debian's source packages
# (riscv64 has no binary packages in Debian 12). riscv64 comes first: building its libraries the
# first time is the longest step, so it runs beside the other suites.
# target  toolchain file            compiler                      emulator      Debian arch  libraries
targets=(
  "riscv64 riscv64-linux-gnu       riscv64-linux-gnu-g++          qemu-riscv64  riscv64      source"
  "aarch64 aarch64-linux-gnu       aarch64-linux-gnu-g++          qemu-aarch64  arm64        debs"
  "i686    i686-linux-gnu          i686-linux-gnu-g++             qemu-i386     i386         debs"
  "armhf   arm-linux-gnueabihf     arm-linux-gnueabihf-g++        qemu-arm      armhf        debs"
  "ppc64el powerpc64le-linux-gnu   powerpc64le-linux-gnu-g++      qemu-ppc64le  ppc64el      debs"
  "s390x   s390x-linux-gnu         s390x-linux-gnu-g++            qemu-s390x    s390x        debs"
  "mingw   x86_64-w64-mingw32      x86_64-w64-mingw32-g++         wine64        -            none"
)

# An apt of the sysroot's own in $1/apt, for Debian architecture $2 ("deb") or for source packages
# ("deb-src"), as $3 says: its own sources list (the mirror the host's apt uses for its release's
# main), state, cache and an empty package status, and its architecture given outright, so the
# host's apt configuration, its dpkg architectures and its installed packages neither change nor
# matter. Sets the array apt to the command.
private_apt() {
  local dir=$1/apt arch=$2 type=$3 release mirror
  # shellcheck source=/dev/null
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # shellcheck disable=SC2016 # $(REPO_URI) is apt's placeholder, not the shell's
  mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' "RELEASE: $release" "COMPONENT: main" | sed -n 1p)
  [ -n "$mirror" ] || { echo "apt has no source for $release main" >&2; return 1; }
  mkdir -p "$dir/etc/sources.list.d" "$dir/state/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/status"
  if [ "$type" = deb ]; then
    echo "deb [arch=$arch] $mirror $release main" >"$dir/etc/sources.list"
  else
    echo "deb-src $mirror $release main" >"$dir/etc/sources.list"
  fi
  apt=(apt-get -q -o "Dir::Etc::SourceList=$dir/etc/sources.list" -o "Dir::Etc::SourceParts=$dir/etc/sources.list.d"
    -o "Dir::State=$dir/state" -o "Dir::State::status=$dir/status" -o "Dir::Cache=$dir/cache"
    -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch")
  # Files in a build tree may be out of reach of apt's unprivileged downloader.
  [ "$(id -u)" -ne 0 ] || apt+=(-o APT::Sandbox::User=root)
  "${apt[@]}" update
}

# Debian's binary packages of MPFR and GMP for the target, unpacked (their static archives and
# headers are all a static link needs).
sysroot_from_debs() {
  local dir=$1 arch=$2
  private_apt "$dir" "$arch" deb
  mkdir -p "$dir/debs"
  (cd "$dir/debs" && "${apt[@]}" download libmpfr-dev libgmp-dev)
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir"; done
}

# Debian's source packages of GMP and MPFR with Debian's patches, built static with the cross
# compiler and installed into the sysroot where Debian's packages put them. GMP's patches change
# its configure.ac, which Debian's own build regenerates, so this does too.
sysroot_from_source() {
  local dir=$1 arch=$2 triplet=$3 build_jobs=$4 package src with
  private_apt "$dir" "$arch" deb-src
  rm -rf "$dir/src" && mkdir -p "$dir/src"
  (cd "$dir/src" && "${apt[@]}" source --download-only gmp mpfr4 && for dsc in *.dsc; do dpkg-source -x "$dsc"; done)
  for package in gmp mpfr4; do
    src=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*")
    with=()
    if [ "$package" = gmp ]; then
      (cd "$src" && autoreconf -fi)
    else
      with=(--with-gmp-include="$dir/usr/include" --with-gmp-lib="$dir/usr/lib/$triplet")
    fi
    mkdir -p "$dir/src/build-$package"
    (cd "$dir/src/build-$package" && "$src/configure" --host="$triplet" --disable-shared --enable-static \
      --prefix=/usr --libdir="/usr/lib/$triplet" "${with[@]}" && make -j "$build_jobs" && make install DESTDIR="$dir")
  done
  rm -rf "$dir/src"
}

# The build's sysroot, made once and kept: a later run finds it complete and uses it as it is.
sysroot() {
  local dir=$1 arch=$2 libraries=$3 triplet=$4 build_jobs=$5
  [ -e "$dir/.complete" ] && return 0
  rm -rf "$dir" && mkdir -p "$dir"
  if [ "$libraries" = source ]; then
    sysroot_from_source "$dir" "$arch" "$triplet" "$build_jobs"
  else
    sysroot_from_debs "$dir" "$arch"
  fi
  rm -rf "$dir/apt"
  touch "$dir/.complete"
}

# A check the build makes but CTest never runs cannot fail: prints each program under tests/ that
# is no test's command (check_bits.exe, say, in a build whose CMake registers it for no target).
unrun_checks() {
  local dir=$1 commands program
  commands=$(ctest --test-dir "$dir" --show-only=json-v1)
  # Matched from the build directory on, whichever way CTest spells the path up to it.
  find "$dir/tests" -type f -perm -u+x \( -name 'check_*' -o -name 'tst_*' \) -not -path '*/CMakeFiles/*' |
    while read -r program; do grep -qF "/$program\"" <<<"$commands" || echo "$program"; done
}

suite() {
  local name=$1 toolchain=$2 arch=$3 libraries=$4 build_jobs=$5 suite_jobs=$6
  local dir=build-$name extra=() start=$SECONDS
  if [ "$libraries" != none ]; then
    sysroot "$PWD/$dir/sysroot" "$arch" "$libraries" "$toolchain" "$build_jobs"
    extra+=("-DTWOLINK_SYSROOT=$PWD/$dir/sysroot")
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWOLINK_CORE_ONLY=ON -DTWOLINK_BUILD_TESTS=ON \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" "${extra[@]}"
  cmake --build "$dir" -j "$build_jobs"
  echo "cross: $name built in $((SECONDS - start)) s"
  start=$SECONDS
  # Two Wine processes meeting a prefix that does not exist yet race to make it (one fails with
  # "chdir to /tmp/wine-…/server-…"), so the Windows checks run one at a time, the first making it.
  if [ "$name" = mingw ]; then suite_jobs=1; fi
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$suite_jobs" --output-junit "$PWD/$dir/junit.xml" || status=$?
  echo "cross: $name checked in $((SECONDS - start)) s"
  local unrun
  unrun=$(unrun_checks "$dir")
  [ -z "$unrun" ] || { echo "cross: built but run by no test: $unrun"; return 1; }
  return $status
}

want=("$@")
run=()
for line in "${targets[@]}"; do
  read -r name toolchain compiler emulator arch libraries <<<"$line"
  if [ ${#want[@]} -gt 0 ] && [[ " ${want[*]} " != *" $name "* ]]; then continue; fi
  if ! command -v "$compiler" >/dev/null || ! { command -v "$emulator" >/dev/null || [ -x "/usr/lib/wine/$emulator" ]; }; then
    echo "cross: $name tools missing ($compiler, $emulator): skipping the $name suite"
    continue
  fi
  run+=("$line")
done
[ ${#run[@]} -gt 0 ] || exit 0

# As many suites at once as the job limits allow each one job; slot i runs its suites with its share
# of the build and test jobs, so the shares add up to the limits whichever suites run together.
slots=${#run[@]}
[ "$jobs" -lt "$slots" ] && slots=$jobs
[ "$test_jobs" -lt "$slots" ] && slots=$test_jobs
share() { echo $(($1 / slots + ($2 < $1 % slots ? 1 : 0))); }
free=()
for ((i = 0; i < slots; i++)); do free+=("$i"); done
declare -A slot_of name_of
failed=()
# Waits for one suite to end and frees its slot.
reap() {
  local pid status=0
  wait -n -p pid "${!slot_of[@]}" || status=$?
  [ $status -eq 0 ] || failed+=("${name_of[$pid]}")
  free+=("${slot_of[$pid]}")
  unset "slot_of[$pid]"
}
for line in "${run[@]}"; do
  read -r name toolchain compiler emulator arch libraries <<<"$line"
  [ ${#free[@]} -gt 0 ] || reap
  slot=${free[0]} free=("${free[@]:1}")
  # In a subshell of its own, so that its first failing command ends it (set -e is off in a
  # function whose status is tested).
  ( start=$SECONDS log=build-$name.log
    set +e
    (set -e; suite "$name" "$toolchain" "$arch" "$libraries" "$(share "$jobs" "$slot")" \
      "$(share "$test_jobs" "$slot")") >"$log" 2>&1
    status=$?
    steps=$(sed -n "s/^cross: $name \(built\|checked\) in \([0-9]*\) s$/\1 in \2 s/p" "$log" | paste -sd, | sed 's/,/, /')
    echo "cross: $name $( [ $status -eq 0 ] && echo passed || echo FAILED ) in $((SECONDS - start)) s" \
      "${steps:+($steps)}: $(grep -E 'tests passed|tests failed' "$log" | tail -1)"
    exit $status ) &
  slot_of[$!]=$slot name_of[$!]=$name
done
while [ ${#slot_of[@]} -gt 0 ]; do reap; done
for name in ${failed[@]+"${failed[@]}"}; do
  echo "---- build-$name.log (last 60 lines)"
  tail -n 60 "build-$name.log"
done
[ ${#failed[@]} -eq 0 ] || { echo "cross: failed: ${failed[*]}"; exit 1; }
