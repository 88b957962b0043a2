# Install rules, for `cmake --install` and the Debian package alike.
#
# The program finds its help book and language packs beside its executable, so the three stay
# together in one program folder (lib/telvio) and bin/telvio is a relative symbolic link to the
# executable there; the link resolves to the real folder, which is where the program looks.
# The simulator, desktop entry, icons, AppStream metadata and manual pages go to their usual
# places under the prefix.

include(GNUInstallDirs)

set(TELVIO_INSTALL_PROGRAM_DIR "lib/telvio" CACHE STRING
    "Folder under the prefix that holds the executable, its help book and its language packs")
set(TELVIO_HOMEPAGE "https://github.com/telvio/telvio")
set(TELVIO_SCREENSHOT_URL
    "https://raw.githubusercontent.com/telvio/telvio/main/docs/screenshot.png")
set(TELVIO_APPSTREAM_ID "io.github.telvio.Telvio")
# The sizes of the desktop icon theme drawn by resources/icon/draw-icon.py.
set(TELVIO_THEME_ICON_SIZES 16 32 48 64 128 256)

set(_telvio_install_staging "${CMAKE_BINARY_DIR}/install")
file(MAKE_DIRECTORY "${_telvio_install_staging}")

install(TARGETS telvio RUNTIME DESTINATION "${TELVIO_INSTALL_PROGRAM_DIR}")
install(TARGETS telvio-encoder-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The service without a window, and its system and user units.
install(TARGETS telviod RUNTIME DESTINATION "${CMAKE_INSTALL_SBINDIR}")
install(FILES resources/systemd/telviod.service DESTINATION lib/systemd/system)
install(FILES resources/systemd/telviod-user.service DESTINATION lib/systemd/user
        RENAME telviod.service)

file(RELATIVE_PATH _telvio_link_target "/${CMAKE_INSTALL_BINDIR}"
     "/${TELVIO_INSTALL_PROGRAM_DIR}/telvio")
file(CREATE_LINK "${_telvio_link_target}" "${_telvio_install_staging}/telvio" SYMBOLIC)
install(FILES "${_telvio_install_staging}/telvio" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The help books and language packs, at the same places under the program folder as under the
# build folder (cmake/HelpBook.cmake and cmake/Translations.cmake list them).
foreach(_file IN LISTS _telvio_books _telvio_pack_files)
  file(RELATIVE_PATH _relative "${CMAKE_BINARY_DIR}" "${_file}")
  get_filename_component(_subdir "${_relative}" DIRECTORY)
  install(FILES "${_file}" DESTINATION "${TELVIO_INSTALL_PROGRAM_DIR}/${_subdir}")
endforeach()

install(FILES resources/telvio.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(_size IN LISTS TELVIO_THEME_ICON_SIZES)
  install(FILES "resources/icon/aaaaaaaaaa-${_size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps"
          RENAME telvio.png)
endforeach()

set(TELVIO_METAINFO "${_telvio_install_staging}/${TELVIO_APPSTREAM_ID}.metainfo.xml")
configure_file(resources/metainfo/telvio.metainfo.xml.in "${TELVIO_METAINFO}" @ONLY)
install(FILES "${TELVIO_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Manual pages are installed compressed, as Debian wants them; -n keeps the file's name and
# time out of the archive, so the same page always gives the same bytes.
find_program(TELVIO_GZIP gzip REQUIRED)
set(TELVIO_MAN_PAGES telvio.1 telvio-encoder-sim.1 telviod.8)
set(_telvio_man_archives "")
foreach(_page IN LISTS TELVIO_MAN_PAGES)
  set(_source "${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${_page}")
  set(_archive "${_telvio_install_staging}/${_page}.gz")
  add_custom_command(
    OUTPUT "${_archive}"
    COMMAND "${TELVIO_GZIP}" -9n -c "${_source}" > "${_archive}"
    DEPENDS "${_source}"
    COMMENT "Compressing the manual page ${_page}")
  list(APPEND _telvio_man_archives "${_archive}")
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${_telvio_man_archives})
foreach(_archive IN LISTS _telvio_man_archives)
  string(REGEX MATCH "([0-9])\\.gz$" _section "${_archive}")
  install(FILES "${_archive}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${CMAKE_MATCH_1}")
endforeach()
