# Shared by run.sh and test.sh: installs what the build needs and builds a tree.
# Sourced, not run.

PACKAGES=(cmake make g++ pkg-config libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
          openjdk-17-jdk-headless
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
          xvfb xauth xdotool evilwm lame
          clang clang-tidy clang-format
          python3 librsvg2-bin fonts-cherrybomb fonts-comfortaa fonts-lobster)

# What the web page's build and browser tests add: Debian's emscripten, the tools that fetch and
# unpack Debian's source packages and make SQLite's single source file, and Debian's chromium.
WEB_PACKAGES=(emscripten dpkg-dev tcl chromium)

# The JDK the Java host is built and run with, whatever other JDKs the machine has.
export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)

# ensure_packages [PACKAGE...]: the PACKAGES list, or the packages named.
ensure_packages() {
  local missing=()
  local pkg
  local wanted=("${PACKAGES[@]}")
  [ $# -gt 0 ] && wanted=("$@")
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# build_tree DIR [extra cmake options...]
# Builds quietly: one line when it worked, the whole build output when it did not.
build_tree() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  local log="$dir/build.log"
  echo "Building $(basename "$dir")/ ..."
  if ! { cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJAVA_HOME="$JAVA_HOME" "$@" &&
         cmake --build "$dir" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "Build failed; the output above is also in $log" >&2
    return 1
  fi
  echo "Built $(basename "$dir")/ (build output in $log)"
}

# The web page's packages, npm where node came without it, and the browser tests' node modules
# (playwright-core drives the installed chromium; it downloads no browser).
ensure_web_tools() {
  local extra=()
  command -v npm >/dev/null || extra+=(npm)
  ensure_packages "${WEB_PACKAGES[@]}" "${extra[@]}"
  if [ ! -d "$ROOT/web/node_modules/playwright-core" ] ||
     [ "$ROOT/web/package-lock.json" -nt "$ROOT/web/node_modules/.package-lock.json" ]; then
    (cd "$ROOT/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}
