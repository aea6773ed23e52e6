# Sourced by the other scripts. Moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_packages=(g++ make cmake octave octave-dev)

# Installs those of the given Debian packages that are missing. Elsewhere it only names them.
need_packages() {
  if ! command -v apt-get >/dev/null; then
    echo "This needs your system's counterparts of these Debian packages: $*" >&2
    return
  fi
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build PRESET [CMAKE_OPTION...]: prints only warnings and errors.
build() {
  echo "Building in build/$1"
  cmake --preset "$@" >/dev/null
  cmake --build --preset "$1" >/dev/null
}

# run_octave CODE: with the modules and the example's functions on the path.
run_octave() {
  octave-cli --norc --no-history --quiet --eval "$1" \
    --path "$PWD/build/release/mex:$PWD/example:$PWD/benchmark"
}
