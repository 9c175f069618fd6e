#!/usr/bin/env bash
# The one list of Debian packages that building, running and testing Zuview
# needs. Sourced by the other scripts; installs only what is missing, so it is
# cheap to run again.
set -euo pipefail

ZUVIEW_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev
  # The X protocol's events, which the main window reads for its place.
  libxcb1-dev
  # Qt's own dialogs in Japanese (qtbase_ja).
  qt6-translations-l10n
  # lrelease and CMake's Qt6LinguistTools: the program's own translation of
  # the texts qtbase_ja leaves in English.
  qt6-l10n-tools qt6-tools-dev
  poppler-utils
  libjpeg-dev libboost-dev libfreetype-dev libfontconfig-dev zlib1g-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  locales
  xvfb xauth libxtst-dev
  # A window manager: the smoke tests check where the main window is framed.
  openbox
  cups printer-driver-cups-pdf poppler-utils
  # ipptool: the tests that print through CUPS ask the scheduler for their
  # job's state.
  cups-ipp-utils
  # An independent reader of the metafile headers the tests write.
  python3-pil
)

zuview_missing_packages() {
  local pkg
  for pkg in "${ZUVIEW_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

zuview_install_packages() {
  local missing
  mapfile -t missing < <(zuview_missing_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The locales the locale tests run under besides C. A machine without them
# still runs those tests (the program must work whatever the machine has),
# but only with them does a German LANG give the C library a decimal comma.
ZUVIEW_TEST_LOCALES=(ja_JP.UTF-8 en_US.UTF-8 de_DE.UTF-8)

# Whether the C library has the locale ("de_DE.UTF-8" is listed as
# "de_DE.utf8"). grep reads the whole list: one that stopped at the first
# match could end the listing early, which pipefail takes for a failure.
zuview_has_locale() {
  local listed="${1%%.*}.utf8"
  locale -a 2>/dev/null | grep -ix -- "$listed" >/dev/null
}

# Generates the test locales the machine lacks from the sources the
# `locales` package installs, as locale-gen does; one that cannot be made is
# told and left out.
zuview_generate_locales() {
  local name sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  for name in "${ZUVIEW_TEST_LOCALES[@]}"; do
    zuview_has_locale "$name" && continue
    echo "Generating the locale $name"
    "${sudo[@]}" localedef -i "${name%%.*}" -c -f UTF-8 -A /usr/share/locale/locale.alias "$name" \
      || echo "The locale $name cannot be generated here; the tests run without it" >&2
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  zuview_install_packages
  zuview_generate_locales
fi
