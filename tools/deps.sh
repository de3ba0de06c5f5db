# Sourced by run.sh and test.sh: installs the Debian packages the project
# needs, and only when one of them is missing.
LUMATRA_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libgl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
  xvfb xauth fonts-dejavu-core socat
)

lumatra_install_deps() {
  local missing=() p
  for p in "${LUMATRA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
