# Language packs. Each po/{canonical}.po becomes Lang/{canonical}/messages.mo beside the
# executable. The toolkit's own catalog for the language comes from Debian's wx3.2-i18n, which
# the package depends on and the program finds where that package puts it; a pack appears in
# the Language menu when both catalogs are there (src/engine/languages/LanguageList). The .po
# file is named with the toolkit's canonical name of its language, which is the pack folder's
# name: wxWidgets 3.2 calls Spanish (wxLANGUAGE_SPANISH) "es".
#
# The build folder's packs also get a copy of the toolkit's catalog, as wxstd.mo: tests copy a
# whole pack beside a program of their own. Only messages.mo is installed (_telvio_pack_files).

find_program(TELVIO_MSGFMT msgfmt)
if(NOT TELVIO_MSGFMT)
  message(FATAL_ERROR "msgfmt was not found; it compiles the language packs. "
                      "Install the Debian package gettext.")
endif()

# Debian's wx3.2-i18n installs the toolkit's catalogs as {lang}/LC_MESSAGES/wxstd-3.2.mo here.
set(TELVIO_WXSTD_LOCALE_DIR /usr/share/locale CACHE PATH
    "Folder of the toolkit's own message catalogs")
set(_telvio_wx_series "${wxWidgets_VERSION_MAJOR}.${wxWidgets_VERSION_MINOR}")

file(GLOB _telvio_po_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/po/*.po")
set(_telvio_pack_files "")
set(_telvio_build_only_files "")
foreach(_po IN LISTS _telvio_po_files)
  get_filename_component(_lang "${_po}" NAME_WE)
  set(_pack "${CMAKE_BINARY_DIR}/Lang/${_lang}")
  set(_wxstd "${TELVIO_WXSTD_LOCALE_DIR}/${_lang}/LC_MESSAGES/wxstd-${_telvio_wx_series}.mo")
  if(NOT EXISTS "${_wxstd}")
    message(FATAL_ERROR "The toolkit's catalog for \"${_lang}\" is missing: ${_wxstd}. "
                        "Install the Debian package wx${_telvio_wx_series}-i18n.")
  endif()

  # --check-accelerators: a translated menu label keeps exactly one "&" mark.
  add_custom_command(
    OUTPUT "${_pack}/messages.mo"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_pack}"
    COMMAND "${TELVIO_MSGFMT}" --check --check-accelerators=& -o "${_pack}/messages.mo" "${_po}"
    DEPENDS "${_po}"
    COMMENT "Compiling the ${_lang} catalog"
    VERBATIM)
  add_custom_command(
    OUTPUT "${_pack}/wxstd.mo"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_pack}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_wxstd}" "${_pack}/wxstd.mo"
    DEPENDS "${_wxstd}"
    COMMENT "Copying the toolkit's ${_lang} catalog"
    VERBATIM)
  list(APPEND _telvio_pack_files "${_pack}/messages.mo")
  list(APPEND _telvio_build_only_files "${_pack}/wxstd.mo")
endforeach()

add_custom_target(translations ALL DEPENDS ${_telvio_pack_files} ${_telvio_build_only_files})
