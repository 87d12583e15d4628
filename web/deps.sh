#!/usr/bin/env bash
# Builds the page's C libraries for WebAssembly from Debian's own source packages: SDL2,
# SDL2_image (PNG through its stb backend), FreeType, SDL2_ttf, SDL2_mixer (WAV, Ogg and MP3
# through their bundled decoders) and SQLite, and GoogleTest from the sources libgtest-dev ships.
# Each lands in DIR/prefix once; a library whose source version and recipe are unchanged is not
# built again.
#   web/deps.sh DIR
# apt reads debian-sources.list beside this script with lists and downloads kept under DIR, so
# the machine's own package configuration is neither read for sources nor changed.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
OUT="$(mkdir -p "${1:?usage: deps.sh DIR}" && cd "$1" && pwd)"
PREFIX="$OUT/prefix"
JOBS="${JOBS:-$(nproc)}"
LOG="$OUT/deps.log"
# emscripten's JavaScript tools need Debian's node modules, whichever node is first on PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

SOURCES=(libsdl2 libsdl2-image freetype libsdl2-ttf libsdl2-mixer sqlite3)
RECIPE="$(sha256sum "$0" "$HERE/debian-sources.list" | sha256sum | cut -c1-16)"

apt_own() {
  apt-get -o Dir::Etc::sourcelist="$HERE/debian-sources.list" \
    -o Dir::Etc::sourceparts="$OUT/apt/sources.list.d" -o Dir::State::Lists="$OUT/apt/lists" \
    -o Dir::Cache="$OUT/apt/cache" -o APT::Sandbox::User="$(id -un)" "$@"
}

# The unpacked source folder of a source package, fetched and unpacked when missing.
source_dir() {
  local dir
  dir="$(find "$OUT/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)"
  if [ -z "$dir" ]; then
    (cd "$OUT/src" && apt_own source -qq "$1") >>"$LOG" 2>&1
    dir="$(find "$OUT/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)"
  fi
  echo "$dir"
}

cmake_lib() {
  local name="$1" src="$2"
  shift 2
  emcmake cmake -S "$src" -B "$OUT/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$OUT/build/$name" -j"$JOBS"
  cmake --install "$OUT/build/$name"
}

# The SQLite amalgamation is generated with the host's compiler and tclsh, then compiled to wasm.
build_sqlite3() {
  local src="$1" build="$OUT/build/sqlite3"
  mkdir -p "$build" "$PREFIX/include" "$PREFIX/lib"
  (cd "$build" && "$src/configure" --disable-tcl -q && make -j"$JOBS" sqlite3.c)
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=1 -DSQLITE_ENABLE_COLUMN_METADATA
  emar rcs "$PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$PREFIX/include/"
}

# SDL's add-on libraries install no pkg-config file when built with CMake for wasm; the
# renderer finds them through one, static libraries naming what they need themselves.
write_pc() {
  local name="$1" libs="$2"
  cat >"$PREFIX/lib/pkgconfig/$name.pc" <<PC
prefix=$PREFIX
Name: $name
Description: $name built for wasm
Version: 0
Requires: sdl2
Libs: -L\${prefix}/lib $libs
Cflags: -I\${prefix}/include/SDL2
PC
}

build_one() {
  local pkg="$1" src="$2"
  case "$pkg" in
    libsdl2)
      cmake_lib "$pkg" "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
      ;;
    libsdl2-image)
      cmake_lib "$pkg" "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
      write_pc SDL2_image -lSDL2_image
      ;;
    freetype)
      cmake_lib "$pkg" "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
      ;;
    libsdl2-ttf)
      cmake_lib "$pkg" "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
      write_pc SDL2_ttf "-lSDL2_ttf -lfreetype"
      ;;
    libsdl2-mixer)
      cmake_lib "$pkg" "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
      write_pc SDL2_mixer -lSDL2_mixer
      ;;
    sqlite3) build_sqlite3 "$src" ;;
    googletest)
      # The game's tests throw and catch, so the test library is built with exceptions on too.
      cmake_lib "$pkg" "$src" -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fexceptions
      ;;
  esac
}

mkdir -p "$OUT/apt/lists/partial" "$OUT/apt/cache/archives/partial" "$OUT/apt/sources.list.d" \
  "$OUT/src" "$OUT/build" "$OUT/stamps" "$PREFIX"
: >"$LOG"
built=()
for pkg in "${SOURCES[@]}" googletest; do
  if [ "$pkg" = googletest ]; then
    src=/usr/src/googletest
    version="$(dpkg-query -W -f='${Version}' libgtest-dev)"
  else
    [ -n "$(ls -A "$OUT/apt/lists" | grep -v partial)" ] || apt_own update -qq >>"$LOG" 2>&1
    src="$(source_dir "$pkg")"
    [ -n "$src" ] || { cat "$LOG"; echo "deps.sh: cannot fetch the source of $pkg" >&2; exit 1; }
    version="$(basename "$src")"
  fi
  stamp="$OUT/stamps/$pkg"
  [ "$(cat "$stamp" 2>/dev/null)" = "$version $RECIPE" ] && continue
  echo "  building $pkg ($version) for wasm"
  if ! build_one "$pkg" "$src" >>"$LOG" 2>&1; then
    tail -40 "$LOG"
    echo "deps.sh: building $pkg failed; the whole output is in $LOG" >&2
    exit 1
  fi
  echo "$version $RECIPE" >"$stamp"
  built+=("$pkg")
done
[ ${#built[@]} -gt 0 ] || echo "  the page's libraries are up to date in $PREFIX"
