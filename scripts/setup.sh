# Shared by scripts/play and scripts/test: installs the Debian packages the
# project needs when any is missing. Sourced, not run.

# What building the game and its data and playing it need.
VORLIX_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config zip
  libsdl2-dev
  libopenal-dev libopenal1 libalut-dev
  libvorbis-dev libogg-dev
  libminizip-dev zlib1g-dev
  libdevil-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libasound2-dev
  libfreetype-dev fonts-dejavu-core
  zenity
)

# What the tests, the benchmarks and the fuzz programs need on top: the test
# and benchmark libraries, clang for libFuzzer, and a virtual X display
# driven by synthetic input (in another keyboard layout too) and read back
# through libX11 and Damage.
VORLIX_TEST_PACKAGES=(
  git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-xkb-utils python3 libx11-6 libxdamage1 mesa-utils
)

# vorlix_install_packages <package...>: installs those of the packages that
# are missing, through sudo when not root.
vorlix_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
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
