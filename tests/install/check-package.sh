#!/usr/bin/env bash
# Builds the Debian packages from the build folder with CPack into OUT_DIR and checks them.
#   telvio: its file name, the layout the program needs (the program folder with links to its
#   data under /usr/share/telvio, the bin/telvio link, every theme icon, manual pages, copyright
#   and changelog, the help pages and their links), no copy of the toolkit's catalogs,
#   dependencies computed from the binaries plus the toolkit's catalogs, the metadata's version.
#   telviod: the service, its manual page, its system and user units (which systemd-analyze
#   verifies as installed), copyright and changelog, and dependencies that name no GUI library.
#   Both: data files 0644 and binaries stripped, the changelog's version, no file in both, both
#   installed together by dpkg (also over a telvio that still held the service), and lintian
#   with no error and no warning (each package's own overrides hold the justified ones).
# Usage: check-package.sh BUILD_DIR OUT_DIR UPSTREAM_VERSION DEBIAN_REVISION APPSTREAM_ID
set -uo pipefail
build=$1 out=$2 version=$3 revision=$4 appstream_id=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/require.sh"
require cpack cmake
require dpkg-shlibdeps dpkg-dev
require dpkg-parsechangelog dpkg-dev
require file file
require readelf binutils
require lintian lintian
require systemd-analyze systemd

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack could not build the packages"
  exit 1
fi
arch=$(dpkg --print-architecture)
packages=(telvio telviod)
declare -A deb root
for package in "${packages[@]}"; do
  deb[$package]="$out/${package}_${version}-${revision}_$arch.deb"
  if [ ! -f "${deb[$package]}" ]; then
    echo "FAIL: no ${deb[$package]}; CPack wrote: $(cd "$out" && ls ./*.deb 2>/dev/null)"
    exit 1
  fi
  echo "package: ${deb[$package]}"
  root[$package]="$out/contents-$package"
  dpkg-deb -x "${deb[$package]}" "${root[$package]}"
done

# expect_files PACKAGE PATH...: each path is a file in the package.
expect_files() {
  local package=$1 path
  shift
  for path in "$@"; do
    [ -f "${root[$package]}/$path" ] || fail "$path is missing from $package"
  done
}

# ---- telvio: the window ----
r=${root[telvio]}
[ "$(readlink "$r/usr/bin/telvio")" = ../lib/telvio/telvio ] ||
  fail "usr/bin/telvio is not a link to ../lib/telvio/telvio"
# The help books and packs are architecture-independent data: they live under /usr/share/telvio,
# and the program folder reaches them through relative links.
for entry in Telvio.htb Lang; do
  [ "$(readlink "$r/usr/lib/telvio/$entry")" = "../../share/telvio/$entry" ] ||
    fail "usr/lib/telvio/$entry is not a link to ../../share/telvio/$entry"
done
# The help pages are documentation; each book reaches its own through a relative link.
[ "$(readlink "$r/usr/lib/telvio/html")" = ../../share/doc/telvio/html ] ||
  fail "usr/lib/telvio/html is not a link to ../../share/doc/telvio/html"
[ "$(readlink "$r/usr/share/telvio/Lang/es/html")" = ../../../doc/telvio/html/es ] ||
  fail "usr/share/telvio/Lang/es/html is not a link to ../../../doc/telvio/html/es"
stray=$(find "$r/usr/lib/telvio" -mindepth 1 ! -type l ! -path "$r/usr/lib/telvio/telvio")
[ -z "$stray" ] || fail "the program folder holds more than the program and links: $stray"
telvio_files=(
  usr/lib/telvio/telvio usr/bin/telvio-encoder-sim
  usr/share/telvio/Telvio.htb usr/share/telvio/Lang/es/Telvio.htb
  usr/share/telvio/Lang/es/messages.mo
  "usr/share/applications/$appstream_id.desktop" "usr/share/metainfo/$appstream_id.metainfo.xml"
  usr/share/man/man1/telvio.1.gz usr/share/man/man1/telvio-encoder-sim.1.gz
  usr/share/doc/telvio/copyright usr/share/doc/telvio/changelog.Debian.gz
  usr/share/doc/telvio/html/index.html usr/share/doc/telvio/html/contents.html
  usr/share/doc/telvio/html/es/index.html usr/share/doc/telvio/html/es/contents.html
  usr/share/doc/telvio/html/configuration.html usr/share/doc/telvio/examples/Telvio.conf
)
for size in 16 32 48 64 128 256; do
  telvio_files+=("usr/share/icons/hicolor/${size}x${size}/apps/telvio.png")
done
expect_files telvio "${telvio_files[@]}"

# The toolkit's catalogs come from its own package, never as a copy in this one.
copies=$(find "$r" -name 'wxstd*.mo')
[ -z "$copies" ] || fail "the package ships a copy of the toolkit's catalog: $copies"

# Dependencies come from dpkg-shlibdeps, so the toolkit's library package is among them; the
# toolkit's catalogs, which the language packs rely on, are named by the package itself.
depends=$(dpkg-deb -f "${deb[telvio]}" Depends)
[[ $depends == *libwxgtk3.2* ]] ||
  fail "telvio's Depends does not name the toolkit's library: $depends"
[[ $depends == *wx3.2-i18n* ]] ||
  fail "telvio's Depends does not name the toolkit's catalogs: $depends"

metainfo="$r/usr/share/metainfo/$appstream_id.metainfo.xml"
release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo")
[ "$release" = "<release version=\"$version\"" ] ||
  fail "the metainfo's newest release is $release, not $version"

# ---- telviod: the service ----
r=${root[telviod]}
expect_files telviod usr/sbin/telviod usr/share/man/man8/telviod.8.gz \
  usr/share/doc/telviod/examples/telviod.conf \
  usr/lib/systemd/system/telviod.service usr/lib/systemd/user/telviod.service \
  usr/share/doc/telviod/copyright usr/share/doc/telviod/changelog.Debian.gz

# A server has no desktop: neither the package nor the binary may pull in a GUI library.
depends=$(dpkg-deb -f "${deb[telviod]}" Depends)
for gui in libgtk libwxgtk libx11; do
  [[ $depends != *$gui* ]] || fail "telviod's Depends names a GUI library ($gui): $depends"
done
for library in libwxbase3.2 libsystemd0 libcurl4 libpugixml1v5; do
  [[ $depends == *$library* ]] || fail "telviod's Depends does not name $library: $depends"
done
needed=$(readelf -d "$r/usr/sbin/telviod" | grep NEEDED)
grep -Eq 'libwx_gtk|libgtk|libX11' <<<"$needed" &&
  fail "usr/sbin/telviod links a GUI library: $needed"

# The units as they are installed, with ExecStart pointed at the packaged program.
"$here/../support/verify-units.sh" "$r/usr/sbin/telviod" \
  "$r/usr/lib/systemd/system/telviod.service" "$r/usr/lib/systemd/user/telviod.service" ||
  fail "systemd-analyze finds fault with an installed unit"

# The maintainer scripts, run as dpkg runs them, with the service manager's helpers stood in
# for by ones that note their arguments: a first installation enables the unit and starts
# nothing, an upgrade restarts it where it runs, a removal stops and masks it, a purge forgets
# it. No systemd runs here (no /run/systemd/system), so the starting and stopping steps are
# checked only where the machine has one.
control="$out/control-telviod"
dpkg-deb -e "${deb[telviod]}" "$control"
for script in postinst prerm postrm; do
  [ -x "$control/$script" ] || fail "telviod has no executable $script"
  sh -n "$control/$script" || fail "telviod's $script is not valid sh"
done
stubs="$out/stubs"
mkdir -p "$stubs"
for helper in deb-systemd-helper deb-systemd-invoke systemctl; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n' "$helper" "$out/calls" > "$stubs/$helper"
  chmod 755 "$stubs/$helper"
done
calls_of() {
  : > "$out/calls"
  (unset DPKG_ROOT; PATH="$stubs:$PATH" "$control/$1" "${@:2}") || echo "(exit status $?)"
  tr '\n' '|' < "$out/calls"
}
running=""
[ -d /run/systemd/system ] && running=yes
expect_calls() {
  local got
  got=$(calls_of "${@:2}")
  [[ $got == *"$1"* ]] || fail "telviod's ${*:2}: expected '$1' among: $got"
}
expect_calls "deb-systemd-helper enable telviod.service" postinst configure
[[ $(calls_of postinst configure) != *"invoke start"* ]] ||
  fail "a first installation starts telviod before its port is set"
expect_calls "deb-systemd-helper purge telviod.service" postrm purge
if [ -n "$running" ]; then
  expect_calls "deb-systemd-invoke try-restart telviod.service" postinst configure "$version-1"
  expect_calls "deb-systemd-invoke stop telviod.service" prerm remove
fi
[[ $(calls_of prerm upgrade "$version-9") != *stop* ]] || fail "an upgrade stops telviod"
# Installing into another root touches nothing of the running system.
: > "$out/calls"
[ -z "$(DPKG_ROOT=/nonexistent PATH="$stubs:$PATH" "$control/postinst" configure;
        cat "$out/calls")" ] || fail "postinst acts on the running system under DPKG_ROOT"

# ---- both ----
for package in "${packages[@]}"; do
  r=${root[$package]}
  # Executables 0755 and stripped, everything else 0644.
  while IFS= read -r -d '' path; do
    relative=${path#"$r"/}
    mode=$(stat -c %a "$path")
    if file -b "$path" | grep -q '^ELF'; then
      [ "$mode" = 755 ] || fail "$package: $relative has mode $mode, not 755"
      file -b "$path" | grep -q ', stripped' || fail "$package: $relative is not stripped"
    else
      [ "$mode" = 644 ] || fail "$package: $relative has mode $mode, not 644"
    fi
  done < <(find "$r" -type f -print0)

  changelog_version=$(zcat "$r/usr/share/doc/$package/changelog.Debian.gz" |
                      dpkg-parsechangelog -l - -S Version)
  [ "$changelog_version" = "$version-$revision" ] ||
    fail "$package's changelog.Debian names $changelog_version, the package is $version-$revision"
done

# dpkg refuses to install a package that holds a file another installed package holds.
listing() { (cd "$1" && find . ! -type d | sort); }
shared=$(comm -12 <(listing "${root[telvio]}") <(listing "${root[telviod]}"))
[ -z "$shared" ] || fail "files in both packages: $shared"

# dpkg itself, into an empty root of its own: both packages at once, and both over a telvio of
# the time when it still held the service (a stand-in with the service's files only). The
# system's libraries are not in that root, so dependencies are not checked there.
install_root() {
  rm -rf "$1"
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates"
  : > "$1/var/lib/dpkg/status"
  : > "$1/var/lib/dpkg/available"
}
into() {
  local target=$1
  shift
  # The empty root has no shell: the scripts run outside it, with DPKG_ROOT naming it.
  dpkg --root="$target" --force-depends --force-not-root --force-script-chrootless \
    --log=/dev/null "$@" \
    > "$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; return 1; }
}
install_root "$out/installed"
into "$out/installed" -i "${deb[telvio]}" "${deb[telviod]}" ||
  fail "dpkg does not install telvio and telviod together"

old="$out/old-telvio"
mkdir -p "$old/DEBIAN" "$old/usr/sbin"
cp "${root[telviod]}/usr/sbin/telviod" "$old/usr/sbin/"
printf 'Package: telvio\nVersion: %s-1\nArchitecture: %s\nMaintainer: %s\nDescription: %s\n' \
  "$version" "$arch" "Telvio developers <telvio@example.org>" "telvio with the service" \
  > "$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$out/old-telvio.deb" > /dev/null
install_root "$out/upgraded"
# The service first, which takes the files of a telvio still installed (apt may order them so,
# and lets dpkg deconfigure the telvio it breaks meanwhile).
into "$out/upgraded" -i "$out/old-telvio.deb" &&
  into "$out/upgraded" --auto-deconfigure -i "${deb[telviod]}" "${deb[telvio]}" ||
  fail "dpkg does not install telviod over a telvio that held the service"
owner=$(dpkg --root="$out/upgraded" -S /usr/sbin/telviod 2>/dev/null)
[ "$owner" = "telviod: /usr/sbin/telviod" ] ||
  fail "after the upgrade, /usr/sbin/telviod belongs to: $owner"

echo "lintian:"
lintian --fail-on error,warning --display-info --color never "${deb[@]}" 2>&1 |
  grep -v 'running with root privileges is not recommended'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports an error or a warning"

[ $failures -eq 0 ] || exit 1
echo "OK: ${deb[*]}"
