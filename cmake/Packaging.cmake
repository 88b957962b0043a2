# The Debian packages: `cmake --build build --target package` (or scripts/package.sh) writes
# build/telvio_<version>_amd64.deb and build/telviod_<version>_amd64.deb, one for each install
# component of cmake/Install.cmake: the window, and the service on its own for a server with no
# desktop.
#
# Their dependencies are computed from each package's own binaries by dpkg-shlibdeps (Debian's
# dpkg-dev): the service's name no GUI library, the window's add the toolkit's message
# catalogs (wx3.2-i18n), which translate the toolkit's own windows in a language pack and which
# the packs do not copy. The binaries are stripped on the way in. Each package carries the
# machine-readable copyright file and the Debian changelog in its own doc folder. Lintian has
# nothing to override: the first changelog entry closes no bug (the packages are the project's
# own, with no ITP), but lintian asks that only of a package with one entry.

set(TELVIO_MAINTAINER "Telvio developers <telvio@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address")
set(TELVIO_DEBIAN_REVISION 2)

configure_file(resources/debian/copyright.in "${_telvio_install_staging}/copyright" @ONLY)
configure_file(resources/debian/changelog.in "${_telvio_install_staging}/changelog.Debian"
               @ONLY)
set(_telvio_changelog "${_telvio_install_staging}/changelog.Debian.gz")
add_custom_command(
  OUTPUT "${_telvio_changelog}"
  COMMAND "${TELVIO_GZIP}" -9n -c "${_telvio_install_staging}/changelog.Debian"
          > "${_telvio_changelog}"
  DEPENDS "${_telvio_install_staging}/changelog.Debian"
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS "${_telvio_changelog}")
# Both packages come from the one source, so they share its copyright and changelog.
foreach(_package telvio telviod)
  install(FILES "${_telvio_install_staging}/copyright" "${_telvio_changelog}"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${_package}" COMPONENT ${_package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvio)
set(CPACK_PACKAGE_VENDOR "Telvio developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TELVIO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TELVIO_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL telvio telviod)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${TELVIO_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELVIO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# CPack gives every component the one summary line; each package's description begins with its
# own instead.
set(CPACK_DEBIAN_TELVIO_PACKAGE_NAME telvio)
set(CPACK_DEBIAN_TELVIO_PACKAGE_DEPENDS
    "wx${wxWidgets_VERSION_MAJOR}.${wxWidgets_VERSION_MINOR}-i18n")
set(CPACK_DEBIAN_TELVIO_DESCRIPTION [=[
send the station name and the song on air to an RDS encoder
Telvio puts text on FM receivers' displays. It drives an RDS encoder on a
serial port and sends it a Programme Service name (PS, the station name) and
a RadioText (RT) typed into its window, and, while connected, every new song
title that the station's playout program, Aircue, writes into its
now-playing file. It speaks the PIRA and PCS-Electronics protocols, hides to
the notification area, and comes in English and Spanish.

The package also holds telvio-encoder-sim, a simulated encoder on a
pseudo-terminal that prints what a receiver would show, for trying Telvio
without hardware.]=])

set(CPACK_DEBIAN_TELVIOD_PACKAGE_NAME telviod)
set(CPACK_DEBIAN_TELVIOD_PACKAGE_SOURCE telvio)
set(CPACK_DEBIAN_TELVIOD_PACKAGE_SECTION admin)
# Up to 1.1-1 the service was part of the telvio package: taking its files over is allowed.
set(CPACK_DEBIAN_TELVIOD_PACKAGE_BREAKS "telvio (<< 1.1-2)")
set(CPACK_DEBIAN_TELVIOD_PACKAGE_REPLACES "telvio (<< 1.1-2)")
# The unit's maintainer scripts, as debhelper writes them for a service.
set(CPACK_DEBIAN_TELVIOD_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/telviod/postinst"
    "${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/telviod/prerm"
    "${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/telviod/postrm")
set(CPACK_DEBIAN_TELVIOD_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_TELVIOD_DESCRIPTION [=[
RDS encoder service: the station name and the song on air, without a window
telviod is Telvio without its window, for a station whose playout runs on a
server: a systemd service that drives an RDS encoder on a serial port. It
sends the Programme Service name (PS) and, for every new song title written
into the playout program's now-playing file, a RadioText (RT), in the PIRA
or PCS-Electronics protocol. A send that fails is logged and tried again
until it goes out.

It reads its settings from /etc/telvio/telviod.conf as the system service,
or from the user's Telvio.conf as a user service, with the keys of the
telvio program.]=])

include(CPack)
