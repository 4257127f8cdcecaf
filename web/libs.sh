#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_ttf, freetype, SQLite) with emscripten from
# Debian's source packages, once: the result is kept outside the clone, keyed by the versions, and
# later runs only print its folder. Prints the prefix (include/, lib/) on its last line.
set -euo pipefail
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${SHOOTER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spaceshooter-web}
work=$cache/apt
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"

# Private apt lists with the system's own source archive: the system's configuration is untouched.
sources=/etc/apt/sources.list.d/debian.sources
uri=$(awk '/^URIs:/ {print $2; exit}' "$sources")
suite=$(awk '/^Suites:/ {print $2; exit}' "$sources")
keyring=$(awk '/^Signed-By:/ {print $2; exit}' "$sources")
echo "deb-src [signed-by=$keyring] $uri $suite main" > "$work/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1)
[ -n "$(ls -A "$work/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${apt_opts[@]}" -qq update >&2

packages=(libsdl2 libsdl2-ttf freetype sqlite3)
version() { apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }
key="emcc-$(emcc -dumpversion)"
for p in "${packages[@]}"; do key+="_$p-$(version "$p")"; done
prefix=$cache/$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

src=$cache/src
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix/include" "$prefix/lib"
(cd "$src" && apt-get "${apt_opts[@]}" -qq source "${packages[@]}" >&2)
jobs=$(nproc)
dir() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

echo "building freetype, SDL2, SDL2_ttf and SQLite for the browser (once, into $prefix)" >&2
ft=$(dir freetype)
emcmake cmake -S "$ft" -B "$src/ft-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
cmake --build "$src/ft-build" -j "$jobs" --target install >&2

sdl=$(dir libsdl2)
emcmake cmake -S "$sdl" -B "$src/sdl-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >&2
cmake --build "$src/sdl-build" -j "$jobs" --target install >&2

ttf=$(dir libsdl2-ttf)
emcc -O2 -DTTF_USE_HARFBUZZ=0 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -c "$ttf/SDL_ttf.c" -o "$src/SDL_ttf.o"
emar rcs "$prefix/lib/libSDL2_ttf.a" "$src/SDL_ttf.o"
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"

sq=$(dir sqlite3)
(cd "$sq" && ./configure >/dev/null && make sqlite3.c >/dev/null) >&2
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$sq/sqlite3.c" -o "$src/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
cp "$sq/sqlite3.h" "$prefix/include/"

rm -rf "$src"
touch "$prefix/.done"
echo "$prefix"
