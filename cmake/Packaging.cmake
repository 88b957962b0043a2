# The Debian package: `cmake --build build --target package` (or scripts/package.sh) writes
# build/telvio_<version>_amd64.deb from the install rules of cmake/Install.cmake.
#
# Its dependencies are computed from the binaries by dpkg-shlibdeps (Debian's dpkg-dev), plus
# the toolkit's message catalogs (wx3.2-i18n), which translate the toolkit's own windows in a
# language pack and which the packs do not copy; the binaries are stripped on the way in. The machine-readable copyright file, the Debian
# changelog and lintian's overrides are installed with the rest.

set(TELVIO_MAINTAINER "Telvio developers <telvio@example.org>" CACHE STRING
    "Maintainer of the Debian package: a name and an address")
set(TELVIO_DEBIAN_REVISION 1)

set(_telvio_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/telvio")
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
install(FILES "${_telvio_install_staging}/copyright" "${_telvio_changelog}"
        DESTINATION "${_telvio_doc_dir}")
# Each lintian tag left in place, with the reason, is in this file.
install(FILES resources/debian/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME telvio)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telvio)
set(CPACK_PACKAGE_VENDOR "Telvio developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TELVIO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TELVIO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "send the station name and the song on air to an RDS encoder")
set(CPACK_PACKAGE_DESCRIPTION [=[
Telvio puts text on FM receivers' displays. It drives an RDS encoder on a
serial port and sends it a Programme Service name (PS, the station name) and
a RadioText (RT) typed into its window, and, while connected, every new song
title that the station's playout program, Aircue, writes into its
now-playing file. It speaks the PIRA and PCS-Electronics protocols, hides to
the notification area, and comes in English and Spanish.

The package also holds telvio-encoder-sim, a simulated encoder on a
pseudo-terminal that prints what a receiver would show, for trying Telvio
without hardware.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE "${TELVIO_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELVIO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wx${wxWidgets_VERSION_MAJOR}.${wxWidgets_VERSION_MINOR}-i18n")

include(CPack)
