#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are
# not installed yet. Sourced by ./play and ./test; needs root or sudo only when
# something is missing.
set -euo pipefail

gs_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

gs_missing_packages() {
  local pkg
  grep -vE '^\s*(#|$)' "$gs_root/tools/debian-packages.txt" | while read -r pkg; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$pkg"
    fi
  done
}

gs_ensure_packages() {
  local missing
  missing="$(gs_missing_packages | tr '\n' ' ')"
  [ -z "${missing// /}" ] && return 0
  echo "Installing missing Debian packages: $missing"
  local runner=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      runner=(sudo)
    else
      echo "error: these Debian packages are missing and I cannot install them:" >&2
      echo "  $missing" >&2
      echo "Run as root, install sudo, or install them yourself with:" >&2
      echo "  apt-get install $missing" >&2
      exit 1
    fi
  fi
  # Only refresh the package lists when a first install attempt fails.
  # shellcheck disable=SC2086
  if ! DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get install -y -q $missing; then
    DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${runner[@]}" apt-get install -y -q $missing
  fi
}
