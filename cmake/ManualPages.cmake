# Manual pages. Each resources/man/{page}.in is a template whose OPTIONS entries are printed at
# build time by a small program from the option table its program's parser uses, so an option
# added to a table is in its page without further work. The pages are installed compressed, as
# Debian wants them; gzip -n keeps the file's name and time out of the archive, so the same page
# always gives the same bytes.

# telvio's generator: the engine's option table, without the window.
add_executable(telvio_manual_options tools/manual/PrintProgramOptions.cpp)
target_link_libraries(telvio_manual_options PRIVATE telvio_core wx_base)

find_program(TELVIO_GZIP gzip REQUIRED)
set(TELVIO_MAN_PAGES telvio.1 telvio-encoder-sim.1 telviod.8)
set(_telvio_man_generator_telvio.1 telvio_manual_options)
set(_telvio_man_generator_telvio-encoder-sim.1 encoder_sim_manual_options)
# The package each page goes into (cmake/Install.cmake): the service's page goes with it.
set(_telvio_man_component_telviod.8 telviod)

set(_telvio_man_dir "${CMAKE_BINARY_DIR}/man")
set(_telvio_man_archives "")
foreach(_page IN LISTS TELVIO_MAN_PAGES)
  set(_template "${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${_page}.in")
  set(_generator "${_telvio_man_generator_${_page}}")
  set(_archive "${_telvio_man_dir}/${_page}.gz")
  if(NOT _generator)
    # A page written whole, with no table to splice in.
    set(_source "${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${_page}")
    add_custom_command(
      OUTPUT "${_archive}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${_telvio_man_dir}"
      COMMAND "${TELVIO_GZIP}" -9n -c "${_source}" > "${_archive}"
      DEPENDS "${_source}"
      COMMENT "Compressing the manual page ${_page}")
    list(APPEND _telvio_man_archives "${_archive}")
    continue()
  endif()
  add_custom_command(
    OUTPUT "${_telvio_man_dir}/${_page}" "${_archive}"
    COMMAND "${CMAKE_COMMAND}" -DGENERATOR=$<TARGET_FILE:${_generator}> -DTEMPLATE=${_template}
            -DPAGE=${_telvio_man_dir}/${_page} -DVERSION=${PROJECT_VERSION}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpliceManualPage.cmake"
    COMMAND "${TELVIO_GZIP}" -9n -c "${_telvio_man_dir}/${_page}" > "${_archive}"
    DEPENDS "${_template}" "${_generator}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpliceManualPage.cmake"
    COMMENT "Writing the manual page ${_page}")
  list(APPEND _telvio_man_archives "${_archive}")
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${_telvio_man_archives})
foreach(_page IN LISTS TELVIO_MAN_PAGES)
  string(REGEX MATCH "[0-9]$" _section "${_page}")
  set(_component "${_telvio_man_component_${_page}}")
  if(NOT _component)
    set(_component telvio)
  endif()
  install(FILES "${_telvio_man_dir}/${_page}.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man${_section}" COMPONENT ${_component})
endforeach()
