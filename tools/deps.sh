# Sourced by run.sh, test.sh and the other scripts: installs the Debian
# packages the project needs (only when one is missing), makes the locale
# with a decimal comma that the conversion tests switch to, and sets up
# ccache so that clones of the tree share one cache.
LUMATRA_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config locales
  qt6-base-dev libgl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev libgmp-dev
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra socat curl chromium wrk
  qt6-translations-l10n fonts-wqy-microhei libxcb1-dev openbox x11-utils trayer xdotool
  libasound2-dev xclip clang llvm
)
# A locale whose decimal separator is a comma: numbers in files must not
# follow the C library's locale.
LUMATRA_COMMA_LOCALE=de_DE.UTF-8

# Root's commands: as root, or through sudo. A Debian installed with a root
# password has no sudo; say what to do instead of failing on the command.
lumatra_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "tools/deps.sh: '$*' needs root, and sudo is not installed." >&2
    echo "  Run the script as root (su -c ./test.sh), or install sudo as root" >&2
    echo "  (apt-get install sudo; adduser $(id -un) sudo) and log in again." >&2
    return 1
  fi
}

lumatra_install_deps() {
  local missing=() p
  for p in "${LUMATRA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    lumatra_sudo apt-get update -qq || return 1
    # sudo resets the environment: the frontend goes on apt-get's command line.
    lumatra_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
      return 1
  fi
  lumatra_comma_locale || return 1
  lumatra_ccache_env
}

# Compiles the comma locale into the system's locale archive once.
lumatra_comma_locale() {
  LC_ALL=$LUMATRA_COMMA_LOCALE locale decimal_point 2>/dev/null | grep -qx ',' && return 0
  echo "Making the locale $LUMATRA_COMMA_LOCALE"
  lumatra_sudo localedef -i "${LUMATRA_COMMA_LOCALE%%.*}" -f UTF-8 "$LUMATRA_COMMA_LOCALE"
}

# One cache for every clone: paths below the tree are hashed relative to it,
# and the build folder's name does not count. Nothing a compile reads names
# the clone's folder either: a batch names its files relative to the tree
# (cmake/LumatraBatches.cmake), the tests' absolute paths are compiled into
# tests/common/tree_paths.cpp alone, and a file with precompiled headers
# counts the header image by the .sum file beside it (CCACHE_PCH_EXTSUM,
# cmake/LumatraPch.cmake). ccache runs the compiler with the absolute
# paths, so what a compile writes names files by their path below the tree
# (-ffile-prefix-map, CMakeLists.txt). Compiles with a precompiled
# header are cached only with pch_defines and time_macros (the compiler
# itself checks the header's macros); the header is written just before
# the files that use it, hence the two include_file sloppinesses.
# A miss costs no more than the compile itself: the included files come from
# the compiler's dependency list (depend mode) instead of a second run of the
# preprocessor, and the system headers (Qt, gtest, the C++ library: 700 files
# a compile) are not read and hashed each time. They change only with their
# packages, so dpkg's list of installed packages is hashed instead. Measured
# on a clean build: 12 % more CPU time than without ccache, now about 1 %.
lumatra_ccache_env() {
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,system_headers
  export CCACHE_DEPEND=1
  export CCACHE_PCH_EXTSUM=1
  if [ -f /var/lib/dpkg/status ]; then export CCACHE_EXTRAFILES=/var/lib/dpkg/status; fi
}
