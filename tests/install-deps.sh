#!/usr/bin/env bash
# Installs the Debian packages of .ci/packages that are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in $(cat .ci/packages); do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
