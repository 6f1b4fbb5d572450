# Shared by scripts/play and scripts/test: installs the Debian packages the
# project needs when any is missing. Sourced, not run.

VORLIX_PACKAGES=(
  build-essential cmake ninja-build pkg-config git zip
  libsdl2-dev
  libopenal-dev libopenal1 libalut-dev
  libvorbis-dev libogg-dev
  libminizip-dev zlib1g-dev
  libdevil-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libasound2-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool python3 libx11-6 libxdamage1
  zenity
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

vorlix_install_packages() {
  local missing=()
  local p
  for p in "${VORLIX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
