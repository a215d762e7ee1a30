# Debian packages the build needs, and a function that installs the missing ones.
# Sourced by scripts/run and scripts/test.

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libsqlite3-dev libfluidsynth-dev timgm6mb-soundfont pasmo
                librsvg2-bin pxlib-dev libfontconfig-dev libarchive-dev libutf8proc-dev libxml2-dev)
# The emulators the launcher starts through its bridge: openMSX with the free C-BIOS machines, and
# DOSBox for a player's own DOS emulator; pxlib reads an old Paradox game table.
# libarchive reads zipped and gzipped games; utf8proc folds letter case and accents for search;
# libxml2 reads openMSX's machine descriptions as forgivingly as openMSX does.
RUN_PACKAGES=(openmsx cbios dosbox pxlib1)
# nasm builds the tests' own small DOS program; tclsh reads file names as openMSX's Tcl does; the
# desktop tools check the installed copy's files.
# scripts/package makes and checks the Debian package with these.
PACKAGE_PACKAGES=(dpkg-dev lintian file desktop-file-utils appstream)
TEST_PACKAGES=(libgtest-dev nasm tcl desktop-file-utils appstream-util file "${RUN_PACKAGES[@]}")

# ensure_packages PACKAGE...: installs those that are not installed yet, with sudo when not root.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
