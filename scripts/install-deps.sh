#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs that are missing. Run as root (or with sudo).
set -euo pipefail
packages=(build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libcairo2-dev libpng-dev libcurl4-openssl-dev nlohmann-json3-dev
  fonts-noto-cjk)
for option in "$@"; do
  case "$option" in
    # clang and its runtime libraries (libFuzzer among them) build the fuzz targets.
    --test) packages+=(libgtest-dev libgmock-dev clang libclang-rt-14-dev) ;;
    --bench) packages+=(libbenchmark-dev time strace) ;;
    *) echo "error: unknown option '$option' (known: --test, --bench)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "error: missing packages (${missing[*]}) and not root; run this as root" >&2
    exit 1
  fi
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
