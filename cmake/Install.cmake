# Install rules, for `cmake --install` and the Debian package alike.
#
# The program finds its help book and language packs beside its executable, in its program
# folder (lib/telvio), and bin/telvio is a relative symbolic link to the executable there; the
# link resolves to the real folder, which is where the program looks. The book and the packs
# are the same on every architecture, so they live in the data folder (share/telvio), and the
# program folder holds relative symbolic links to them. The simulator, desktop entry, icons,
# AppStream metadata and manual pages go to their usual places under the prefix.
#
# Two components, one Debian package each (cmake/Packaging.cmake): `telvio`, the window with
# its data and the simulator, and `telviod`, the service with its units and manual page, which
# needs no GUI library. No file belongs to both: the service reads no language pack or help.

include(GNUInstallDirs)

set(TELVIO_INSTALL_PROGRAM_DIR "lib/telvio" CACHE STRING
    "Folder under the prefix that holds the executable and links to its data")
set(TELVIO_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/telvio" CACHE STRING
    "Folder under the prefix that holds the help books and language packs")
set(TELVIO_INSTALL_HELP_PAGES_DIR "${CMAKE_INSTALL_DATADIR}/doc/telvio/html" CACHE STRING
    "Folder under the prefix that holds the help pages as plain HTML (English; others below)")
set(TELVIO_HOMEPAGE "https://github.com/telvio/telvio")
set(TELVIO_SCREENSHOT_URL
    "https://raw.githubusercontent.com/telvio/telvio/main/docs/screenshot.png")
# Reverse-DNS and lower case, as AppStream asks; the desktop entry carries the same name.
set(TELVIO_APPSTREAM_ID "io.github.telvio.telvio")
# The sizes of the desktop icon theme drawn by resources/icon/draw-icon.py.
set(TELVIO_THEME_ICON_SIZES 16 32 48 64 128 256)

set(_telvio_install_staging "${CMAKE_BINARY_DIR}/install")
file(MAKE_DIRECTORY "${_telvio_install_staging}")

install(TARGETS telvio RUNTIME DESTINATION "${TELVIO_INSTALL_PROGRAM_DIR}" COMPONENT telvio)
install(TARGETS telvio-encoder-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        COMPONENT telvio)
# The service without a window, and its system and user units.
install(TARGETS telviod RUNTIME DESTINATION "${CMAKE_INSTALL_SBINDIR}" COMPONENT telviod)
install(FILES resources/systemd/telviod.service DESTINATION lib/systemd/system
        COMPONENT telviod)
install(FILES resources/systemd/telviod-user.service DESTINATION lib/systemd/user
        RENAME telviod.service COMPONENT telviod)

file(RELATIVE_PATH _telvio_link_target "/${CMAKE_INSTALL_BINDIR}"
     "/${TELVIO_INSTALL_PROGRAM_DIR}/telvio")
file(CREATE_LINK "${_telvio_link_target}" "${_telvio_install_staging}/telvio" SYMBOLIC)
install(FILES "${_telvio_install_staging}/telvio" DESTINATION "${CMAKE_INSTALL_BINDIR}"
        COMPONENT telvio)

# The help books and language packs, at the same places under the data folder as under the
# build folder (cmake/HelpBook.cmake and cmake/Translations.cmake list them), and a link in the
# program folder for each top-level entry: the English book and the Lang folder.
set(_telvio_data_entries "")
foreach(_file IN LISTS _telvio_books _telvio_pack_files)
  file(RELATIVE_PATH _relative "${CMAKE_BINARY_DIR}" "${_file}")
  get_filename_component(_subdir "${_relative}" DIRECTORY)
  install(FILES "${_file}" DESTINATION "${TELVIO_INSTALL_DATA_DIR}/${_subdir}" COMPONENT telvio)
  string(REGEX REPLACE "/.*" "" _entry "${_relative}")
  list(APPEND _telvio_data_entries "${_entry}")
endforeach()
list(REMOVE_DUPLICATES _telvio_data_entries)
file(MAKE_DIRECTORY "${_telvio_install_staging}/program")
foreach(_entry IN LISTS _telvio_data_entries)
  file(RELATIVE_PATH _link_target "/${TELVIO_INSTALL_PROGRAM_DIR}"
       "/${TELVIO_INSTALL_DATA_DIR}/${_entry}")
  file(CREATE_LINK "${_link_target}" "${_telvio_install_staging}/program/${_entry}" SYMBOLIC)
  install(FILES "${_telvio_install_staging}/program/${_entry}"
          DESTINATION "${TELVIO_INSTALL_PROGRAM_DIR}" COMPONENT telvio)
endforeach()

# The help pages are documentation: English in the pages folder, each other language in a
# folder of its name below it. They are reached as they are in the build folder, beside each
# book, through links; a system that leaves /usr/share/doc out has dangling links there, and the
# program then shows the book.
foreach(_pages IN LISTS _telvio_help_pages)
  file(RELATIVE_PATH _relative "${CMAKE_BINARY_DIR}" "${_pages}")
  if(_relative STREQUAL "html")
    set(_destination "${TELVIO_INSTALL_HELP_PAGES_DIR}")
    set(_link_dir "${TELVIO_INSTALL_PROGRAM_DIR}")
  else()
    string(REGEX REPLACE "^Lang/([^/]+)/html$" "\\1" _lang "${_relative}")
    set(_destination "${TELVIO_INSTALL_HELP_PAGES_DIR}/${_lang}")
    set(_link_dir "${TELVIO_INSTALL_DATA_DIR}/Lang/${_lang}")
  endif()
  install(DIRECTORY "${_pages}/" DESTINATION "${_destination}" COMPONENT telvio)
  file(RELATIVE_PATH _link_target "/${_link_dir}" "/${_destination}")
  set(_link "${_telvio_install_staging}/pages/${_relative}")
  get_filename_component(_link_parent "${_link}" DIRECTORY)
  file(MAKE_DIRECTORY "${_link_parent}")
  file(CREATE_LINK "${_link_target}" "${_link}" SYMBOLIC)
  install(FILES "${_link}" DESTINATION "${_link_dir}" COMPONENT telvio)
endforeach()

install(FILES resources/${TELVIO_APPSTREAM_ID}.desktop
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT telvio)
foreach(_size IN LISTS TELVIO_THEME_ICON_SIZES)
  install(FILES "resources/icon/aaaaaaaaaa-${_size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps"
          RENAME telvio.png COMPONENT telvio)
endforeach()

set(TELVIO_METAINFO "${_telvio_install_staging}/${TELVIO_APPSTREAM_ID}.metainfo.xml")
configure_file(resources/metainfo/${TELVIO_APPSTREAM_ID}.metainfo.xml.in "${TELVIO_METAINFO}"
               @ONLY)
install(FILES "${TELVIO_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
        COMPONENT telvio)

include(cmake/ManualPages.cmake)
