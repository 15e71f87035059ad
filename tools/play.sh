#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Play Tesselin: on Debian 12, installs the packages of tools/packages-play.txt that
# are missing (with sudo when not root; without sudo it names them and the su -c
# command that installs them, and stops), builds the release preset and starts the
# game. Run it again to play again; only what changed is rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for package in $(grep -v '^#' tools/packages-play.txt); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "tools/play.sh: no sudo here to install ${missing[*]}; as root: su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}', then run tools/play.sh again" >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset release
cmake --build --preset release
exec build/release/bin/tesselin
