#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack into OUT_DIR and checks it: its
# file name, the layout the program needs (the program folder with links to its data under
# /usr/share/telvio, the bin/telvio link, every theme icon, manual pages, copyright and
# changelog, the help pages and their links), no copy of the toolkit's catalogs, data files
# 0644 and binaries stripped, dependencies computed from the binaries plus the toolkit's
# catalogs, the changelog's and the metadata's versions, and lintian with no error and no
# warning (the package's own overrides hold the justified ones).
# Usage: check-package.sh BUILD_DIR OUT_DIR UPSTREAM_VERSION DEBIAN_REVISION APPSTREAM_ID
set -uo pipefail
build=$1 out=$2 version=$3 revision=$4 appstream_id=$5
source "$(dirname "$0")/require.sh"
require cpack cmake
require dpkg-shlibdeps dpkg-dev
require dpkg-parsechangelog dpkg-dev
require file file
require lintian lintian

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
deb="$out/telvio_${version}-${revision}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; CPack wrote: $(cd "$out" && ls ./*.deb 2>/dev/null)"
  exit 1
fi
echo "package: $deb"

root="$out/contents"
dpkg-deb -x "$deb" "$root"

# The layout.
[ "$(readlink "$root/usr/bin/telvio")" = ../lib/telvio/telvio ] ||
  fail "usr/bin/telvio is not a link to ../lib/telvio/telvio"
# The help books and packs are architecture-independent data: they live under /usr/share/telvio,
# and the program folder reaches them through relative links.
for entry in Telvio.htb Lang; do
  [ "$(readlink "$root/usr/lib/telvio/$entry")" = "../../share/telvio/$entry" ] ||
    fail "usr/lib/telvio/$entry is not a link to ../../share/telvio/$entry"
done
# The help pages are documentation; each book reaches its own through a relative link.
[ "$(readlink "$root/usr/lib/telvio/html")" = ../../share/doc/telvio/html ] ||
  fail "usr/lib/telvio/html is not a link to ../../share/doc/telvio/html"
[ "$(readlink "$root/usr/share/telvio/Lang/es/html")" = ../../../doc/telvio/html/es ] ||
  fail "usr/share/telvio/Lang/es/html is not a link to ../../../doc/telvio/html/es"
stray=$(find "$root/usr/lib/telvio" -mindepth 1 ! -type l ! -path "$root/usr/lib/telvio/telvio")
[ -z "$stray" ] || fail "the program folder holds more than the program and links: $stray"
expected=(
  usr/lib/telvio/telvio usr/bin/telvio-encoder-sim
  usr/share/telvio/Telvio.htb usr/share/telvio/Lang/es/Telvio.htb
  usr/share/telvio/Lang/es/messages.mo
  "usr/share/applications/$appstream_id.desktop" "usr/share/metainfo/$appstream_id.metainfo.xml"
  usr/share/man/man1/telvio.1.gz usr/share/man/man1/telvio-encoder-sim.1.gz
  usr/sbin/telviod usr/share/man/man8/telviod.8.gz
  usr/lib/systemd/system/telviod.service usr/lib/systemd/user/telviod.service
  usr/share/doc/telvio/copyright usr/share/doc/telvio/changelog.Debian.gz
  usr/share/doc/telvio/html/index.html usr/share/doc/telvio/html/contents.html
  usr/share/doc/telvio/html/es/index.html usr/share/doc/telvio/html/es/contents.html
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/telvio.png")
done
for path in "${expected[@]}"; do
  [ -f "$root/$path" ] || fail "$path is missing"
done

# The toolkit's catalogs come from its own package, never as a copy in this one.
copies=$(find "$root" -name 'wxstd*.mo')
[ -z "$copies" ] || fail "the package ships a copy of the toolkit's catalog: $copies"

# Executables 0755 and stripped, everything else 0644.
while IFS= read -r -d '' path; do
  relative=${path#"$root"/}
  mode=$(stat -c %a "$path")
  if file -b "$path" | grep -q '^ELF'; then
    [ "$mode" = 755 ] || fail "$relative has mode $mode, not 755"
    file -b "$path" | grep -q ', stripped' || fail "$relative is not stripped"
  else
    [ "$mode" = 644 ] || fail "$relative has mode $mode, not 644"
  fi
done < <(find "$root" -type f -print0)

# Dependencies come from dpkg-shlibdeps, so the toolkit's library package is among them; the
# toolkit's catalogs, which the language packs rely on, are named by the package itself.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libwxgtk3.2* ]] || fail "Depends does not name the toolkit's library: $depends"
[[ $depends == *wx3.2-i18n* ]] || fail "Depends does not name the toolkit's catalogs: $depends"

# The changelog and the metadata describe this version.
changelog_version=$(zcat "$root/usr/share/doc/telvio/changelog.Debian.gz" |
                    dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version-$revision" ] ||
  fail "changelog.Debian names $changelog_version, the package is $version-$revision"
metainfo="$root/usr/share/metainfo/$appstream_id.metainfo.xml"
release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo")
[ "$release" = "<release version=\"$version\"" ] ||
  fail "the metainfo's newest release is $release, not $version"

echo "lintian:"
lintian --fail-on error,warning --display-info --color never "$deb" 2>&1 |
  grep -v 'running with root privileges is not recommended'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports an error or a warning"

[ $failures -eq 0 ] || exit 1
echo "OK: $deb"
