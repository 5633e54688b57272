# Installs the Debian packages the build needs, only those that are missing.
SONVELA_PACKAGES=(build-essential ccache cmake ninja-build pkg-config fonts-liberation2
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb libxtst-dev
  librsvg2-bin desktop-file-utils appstream)

sonvela_ensure_deps() {
  local missing=() p
  for p in "${SONVELA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# The compiler cache keys on paths relative to the checkout, so another clone or work tree of the
# same sources hits it too.
export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_NOHASHDIR=1
